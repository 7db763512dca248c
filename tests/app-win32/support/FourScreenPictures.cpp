/*
 * Takes one shown form through its four screens in order and saves a PNG of each. Save lets the
 * form draw, writes the picture, compares its size with the client area, then runs the optional
 * check while that screen is still up. COM is started first because the PNG writer creates a COM
 * object.
 */
#include "support/FourScreenPictures.h"

#include "app/win32/ControlText.h"
#include "support/ScreenPicture.h"
#include "support/ScreenStates.h"
#include "support/ShownForm.h"

#include <objbase.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

void Save(TForm1& form, std::string_view screen, std::string_view suffix,
          const TScreenCheck& check) {
    // Pending paints must run first: the picture copies what is on the screen, so without this it
    // could show the previous state.
    form.ProcessMessages();
    const std::string name = "win32-" + std::string(screen) + std::string(suffix) + ".png";
    const std::filesystem::path path = std::filesystem::path(SENDARA_SCREENS_DIR) / name;
    const SIZE size = SaveClientPicture(form.Handle(), path);
    RECT client;
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(size.cx, client.right) << name;
    EXPECT_EQ(size.cy, client.bottom) << name;
    EXPECT_TRUE(std::filesystem::file_size(path) > 0) << path;
    if (check) {
        check(form, screen);
    }
}

} // namespace

void SaveTheFourScreens(std::string_view suffix, const TScreenCheck& check) {
    // A thread that already has COM running passes too (S_FALSE), and that call also has to be
    // balanced below.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    std::filesystem::create_directories(SENDARA_SCREENS_DIR);
    {
        ShownForm shown;
        TForm1& form = shown.Form;
        Save(form, "welcome", suffix, check);

        GoToScreen(form, TScreen::SignIn);
        SetControlText(form.id, "colegio1"_ansi);
        SetControlText(form.con, "ab12"_ansi);
        // The literal is split because a hex escape takes every hex digit after it: unsplit, the a
        // would join \xED.
        SetControlText(form.EditPersona, "Mar\xED"
                                         "a Mu\xF1oz"_ansi);
        Save(form, "signin", suffix, check);

        GoToScreen(form, TScreen::Working);
        Save(form, "working", suffix, check);

        GoToScreen(form, TScreen::Finished);
        Save(form, "finished", suffix, check);
        EXPECT_TRUE(shown.Messages.Shown().empty());
    }
    CoUninitialize();
}
