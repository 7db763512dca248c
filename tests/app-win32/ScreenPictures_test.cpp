// Pictures of the four screens as PNG files in the build's screens/ folder,
// beside the Qt window's, for a reviewer to compare with the window's layout.
#include "support/FourScreenPictures.h"

#include <gtest/gtest.h>

TEST(ScreenPictures, WelcomeSignInWorkingFinished) {
    SaveTheFourScreens("");
}
