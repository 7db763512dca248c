// Renders the four screens to PNG files under the build's screens/ folder,
// for a reviewer to compare with the window's layout; the skin's texts stand
// out on each.
#include "support/ScreenContrast.h"
#include "support/ScreenPictures.h"

#include <gtest/gtest.h>

TEST(ScreenPictures, WelcomeSignInWorkingFinished) {
    for (const QSize& size : SaveTheFourScreens("", ExpectTextsContrast)) {
        EXPECT_EQ(size, QSize(550, 659));
    }
}
