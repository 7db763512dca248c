// Pictures of the four screens as PNG files in the build's screens/ folder,
// beside the Qt window's, for a reviewer to compare with the window's layout;
// the skin's texts stand out on each.
#include "support/FourScreenPictures.h"
#include "support/ScreenContrast.h"

#include <gtest/gtest.h>

TEST(ScreenPictures, WelcomeSignInWorkingFinished) {
    SaveTheFourScreens("", ExpectTextsContrast);
}
