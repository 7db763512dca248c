// The keyboard through the real message loop's dialog manager: Enter in any
// edit of the panel clicks "Bajar Ficheros", on a focused button that button;
// Escape is "Cerrar"; Tab follows the tab order over what shows; each screen
// comes with its main control focused.
#include "support/ShownForm.h"

#include <string>
#include <vector>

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

// With no button focused, Enter clicks nothing there: not the hidden panel's
// "Bajar Ficheros". (The window itself hands the focus to its control.)
TEST(Keyboard, EnterOnTheWelcomeScreenOutsideAButtonDoesNothing) {
    ShownForm shown;
    SetFocus(shown.Form.Handle());
    EXPECT_EQ(GetFocus(), shown.Form.ButComprar);
    SetFocus(nullptr);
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

namespace {

// A key pressed and released on whatever has the focus.
void PressOnFocus(TForm1& form, WPARAM key) {
    HWND focus = GetFocus();
    ASSERT_NE(focus, nullptr);
    PostMessageA(focus, WM_KEYDOWN, key, 1);
    PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
    form.ProcessMessages();
}

// The flow's screens behind the handlers: "Continuar" shows the panel, an
// accepted sign-in hides it.
struct FlowScreens : ShownForm {
    FlowScreens() {
        Form.Handlers.ButComprarClick = [this] { GoToScreen(Form, TScreen::SignIn); };
        Form.Handlers.BotControlClick = [this] { GoToScreen(Form, TScreen::Working); };
        Form.Handlers.BitBtn1Click = [this] { ++Closes; };
    }
    int Closes = 0;
};

} // namespace

TEST(Keyboard, TheWholeJobByKeysAlone) {
    FlowScreens screens;
    TForm1& form = screens.Form;
    EXPECT_EQ(GetFocus(), form.ButComprar);
    PressOnFocus(form, VK_RETURN);
    EXPECT_EQ(GetFocus(), form.id);
    for (int tab = 0; tab < 3; ++tab) {
        PressOnFocus(form, VK_TAB);
    }
    EXPECT_EQ(GetFocus(), form.BotControl);
    PressOnFocus(form, VK_RETURN);
    // The panel went with the focus in it: "Cerrar" has it, and Tab finds no
    // hidden control.
    ASSERT_FALSE(IsWindowVisible(form.PanelControl));
    EXPECT_EQ(GetFocus(), form.BitBtn1);
    PressOnFocus(form, VK_TAB);
    EXPECT_EQ(GetFocus(), form.BitBtn1);
    PressOnFocus(form, VK_ESCAPE);
    EXPECT_EQ(screens.Closes, 1);
    EXPECT_EQ(screens.HandlersRan,
              (std::vector<std::string>{"ButComprarClick", "BotControlClick", "BitBtn1Click"}));
}

// On every screen, whatever has the focus, an edit included.
TEST(Keyboard, EscapeIsCerrarOnEveryScreen) {
    for (TScreen screen :
         {TScreen::Welcome, TScreen::SignIn, TScreen::Working, TScreen::Finished}) {
        SCOPED_TRACE(static_cast<int>(screen));
        FlowScreens screens;
        GoToScreen(screens.Form, screen);
        screens.Form.ProcessMessages();
        ASSERT_NE(GetFocus(), nullptr);
        EXPECT_TRUE(IsWindowVisible(GetFocus()));
        PressOnFocus(screens.Form, VK_ESCAPE);
        EXPECT_EQ(screens.Closes, 1);
        EXPECT_EQ(screens.HandlersRan, (std::vector<std::string>{"BitBtn1Click"}));
    }
}

// The window comes up with "Continuar" focused, also when it becomes active
// only after another window.
TEST(Keyboard, TheFirstFocusIsTheWelcomeScreensContinuar) {
    ShownForm shown;
    EXPECT_EQ(GetFocus(), shown.Form.ButComprar);
}
