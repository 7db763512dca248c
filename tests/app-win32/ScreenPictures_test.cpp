// Pictures of the four screens as PNG files in the build's screens/ folder,
// beside the Qt window's, for a reviewer to compare with the window's layout.
#include "app/win32/ControlText.h"
#include "support/ScreenPicture.h"
#include "support/ScreenStates.h"
#include "support/ShownForm.h"

#include <objbase.h>

#include <filesystem>
#include <gtest/gtest.h>

namespace {

void Save(TForm1& form, const char* name) {
    form.ProcessMessages();
    const std::filesystem::path path = std::filesystem::path(SENDARA_SCREENS_DIR) / name;
    const SIZE size = SaveClientPicture(form.Handle(), path);
    RECT client;
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(size.cx, client.right);
    EXPECT_EQ(size.cy, client.bottom);
    EXPECT_TRUE(std::filesystem::file_size(path) > 0) << path;
}

} // namespace

TEST(ScreenPictures, WelcomeSignInWorkingFinished) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    std::filesystem::create_directories(SENDARA_SCREENS_DIR);
    {
        ShownForm shown;
        TForm1& form = shown.Form;
        Save(form, "win32-welcome.png");

        GoToScreen(form, TScreen::SignIn);
        SetControlText(form.id, "colegio1");
        SetControlText(form.con, "ab12");
        SetControlText(form.EditPersona, "Mar\xED"
                                         "a Mu\xF1oz");
        Save(form, "win32-signin.png");

        GoToScreen(form, TScreen::Working);
        Save(form, "win32-working.png");

        GoToScreen(form, TScreen::Finished);
        Save(form, "win32-finished.png");
        EXPECT_TRUE(shown.Messages.Shown().empty());
    }
    CoUninitialize();
}
