// The keyboard through the real message loop's dialog manager: Enter in any
// edit of the panel clicks "Bajar Ficheros"; Tab follows the tab order.
#include "support/ShownForm.h"

#include <gtest/gtest.h>

namespace {

// A key pressed and released on the focused control, then dispatched as the
// program's loop dispatches it.
void PressKey(TForm1& form, HWND control, WPARAM key) {
    SetFocus(control);
    PostMessageA(control, WM_KEYDOWN, key, 1);
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
    form.ProcessMessages();
}

struct SignInScreen : ShownForm {
    SignInScreen() {
        Form.Handlers.BotControlClick = [this] { ++SignIns; };
        GoToScreen(Form, TScreen::SignIn);
    }
    int SignIns = 0;
};

} // namespace

TEST(Keyboard, EnterInAnyEditClicksBajarFicheros) {
    SignInScreen screen;
    TForm1& form = screen.Form;
    for (HWND edit : {form.id, form.con, form.EditPersona}) {
        const int before = screen.SignIns;
        PressKey(form, edit, VK_RETURN);
        EXPECT_EQ(screen.SignIns, before + 1);
    }
    EXPECT_EQ(screen.HandlersRan, (std::vector<std::string>(3, "BotControlClick")));
}

TEST(Keyboard, EnterOnAFocusedButtonClicksThatButton) {
    ShownForm shown;
    PressKey(shown.Form, shown.Form.ButComprar, VK_RETURN);
    EXPECT_EQ(shown.HandlersRan, (std::vector<std::string>{"ButComprarClick"}));
}

TEST(Keyboard, EnterOnTheWelcomeScreenOutsideAButtonDoesNothing) {
    ShownForm shown;
    SetFocus(shown.Form.Handle());
    PostMessageA(shown.Form.Handle(), WM_KEYDOWN, VK_RETURN, 1);
    shown.Form.ProcessMessages();
    EXPECT_TRUE(shown.HandlersRan.empty());
}

TEST(Keyboard, TabFollowsTheTabOrder) {
    SignInScreen screen;
    TForm1& form = screen.Form;
    const HWND order[] = {form.id,         form.con,     form.EditPersona,
                          form.BotControl, form.BitBtn1, form.id};
    SetFocus(order[0]);
    for (size_t i = 1; i < std::size(order); ++i) {
        PressKey(form, GetFocus(), VK_TAB);
        EXPECT_EQ(GetFocus(), order[i]) << "step " << i;
    }
}

TEST(Keyboard, TabOnTheWelcomeScreenGoesBetweenItsTwoButtons) {
    ShownForm shown;
    TForm1& form = shown.Form;
    SetFocus(form.BitBtn1);
    PressKey(form, form.BitBtn1, VK_TAB);
    EXPECT_EQ(GetFocus(), form.ButComprar);
    PressKey(form, form.ButComprar, VK_TAB);
    EXPECT_EQ(GetFocus(), form.BitBtn1);
}
