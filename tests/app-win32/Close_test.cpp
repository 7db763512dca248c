// "Cerrar" and the close box end the program: what is waiting is stopped
// first, the window goes, and the message loop is asked to end, also from
// inside a handler that is still pumping.
#include "support/ShownForm.h"

#include <gtest/gtest.h>

namespace {

bool QuitRequested() {
    MSG message;
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

} // namespace

TEST(Close, CerrarAndTheCloseBoxEndTheProgram) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cerrar");
        ShownForm shown;
        int stops = 0;
        shown.Form.Handlers.WindowClosing = [&] { ++stops; };
        shown.Form.Handlers.BitBtn1Click = [&] { shown.Form.CloseWindow(); };
        if (closeBox) {
            SendMessageA(shown.Form.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            SendMessageA(shown.Form.BitBtn1, BM_CLICK, 0, 0);
        }
        EXPECT_EQ(stops, 1);
        EXPECT_TRUE(shown.Form.Closing());
        EXPECT_FALSE(IsWindowVisible(shown.Form.Handle()));
        EXPECT_TRUE(QuitRequested());
    }
}

TEST(Close, ClosingWhileAHandlerPumpsStopsItsWaitAndTheLoopEnds) {
    ShownForm shown;
    TForm1& form = shown.Form;
    bool waiting = true;
    form.Handlers.WindowClosing = [&] { waiting = false; };
    form.Handlers.BitBtn1Click = [&] { form.CloseWindow(); };
    // A sign-in that waits, pumping, until something stops it.
    form.Handlers.BotControlClick = [&] {
        PostMessageA(form.BitBtn1, BM_CLICK, 0, 0);
        while (waiting) {
            form.ProcessMessages();
        }
    };
    GoToScreen(form, TScreen::SignIn);
    SendMessageA(form.BotControl, BM_CLICK, 0, 0);
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(form.Closing());
    // Pumping after the request leaves the quit request for the loop.
    form.ProcessMessages();
    EXPECT_TRUE(QuitRequested());
}

TEST(Close, ASecondCloseDoesNothingMore) {
    ShownForm shown;
    int stops = 0;
    shown.Form.Handlers.WindowClosing = [&] { ++stops; };
    shown.Form.Close();
    shown.Form.Close();
    EXPECT_EQ(stops, 1);
}
