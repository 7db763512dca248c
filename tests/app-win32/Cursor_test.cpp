// The hand-point over the four push buttons, the hourglass over everything
// while a wait lasts, and the arrow back afterwards.
#include "app/ViewCursor.h"
#include "app/win32/Hourglass.h"
#include "support/ShownForm.h"

#include <gtest/gtest.h>

namespace {

// The cursor the window sets when the pointer is over the control.
HCURSOR CursorOver(HWND control) {
    // A cross is set first as a marker the tests do not expect anywhere. If the window leaves the
    // message unanswered, the cross comes back instead of a right cursor left over from an earlier
    // call.
    SetCursor(LoadCursorA(nullptr, IDC_CROSS));
    // The message Windows sends on a mouse move: the low word says the pointer is in the client
    // area, the high word names the mouse message.
    SendMessageA(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
}

// System cursors are shared, so loading one again gives the same handle. That lets the tests
// compare handles, and the handles need no destroying.
HCURSOR Standard(LPCSTR name) {
    return LoadCursorA(nullptr, name);
}

} // namespace

TEST(Cursor, HandOverThePushButtonsOnly) {
    ShownForm shown;
    const TForm1& form = shown.Form;
    for (HWND button : {form.ButBajarZip, form.BitBtn1, form.ButComprar, form.BotControl}) {
        EXPECT_EQ(CursorOver(button), Standard(IDC_HAND));
    }
    EXPECT_EQ(CursorOver(form.id), Standard(IDC_IBEAM));
    EXPECT_EQ(CursorOver(form.Handle()), Standard(IDC_ARROW));
}

TEST(Cursor, HourglassOverEveryControlWhileAWaitLasts) {
    ShownForm shown;
    TForm1& form = shown.Form;
    {
        const THourglass hourglass(form);
        // Read without a WM_SETCURSOR in between: the constructor itself must change the cursor,
        // not wait for the mouse to move.
        EXPECT_EQ(GetCursor(), Standard(IDC_WAIT));
        EXPECT_TRUE(HourglassShown());
        for (HWND control : {form.Handle(), form.BitBtn1, form.id, form.LabelNota}) {
            EXPECT_EQ(CursorOver(control), Standard(IDC_WAIT));
        }
    }
    EXPECT_FALSE(HourglassShown());
    EXPECT_EQ(GetCursor(), Standard(IDC_ARROW));
    EXPECT_EQ(CursorOver(form.BitBtn1), Standard(IDC_HAND));
}

TEST(Cursor, HourglassGoesWhenAHandlerThrows) {
    ShownForm shown;
    shown.Form.RunHandler("Failing", [&] {
        // The throw unwinds this object before RunHandler reports the error, so its destructor is
        // what takes the hourglass away.
        const THourglass hourglass(shown.Form);
        throw std::runtime_error("x");
    });
    EXPECT_FALSE(HourglassShown());
    ASSERT_EQ(shown.Messages.Shown().size(), 1u);
    EXPECT_EQ(shown.Messages.Shown()[0].Kind, TMessageKind::Error);
    EXPECT_EQ(shown.Messages.Shown()[0].Text, "x.");
    EXPECT_EQ(shown.HandlersRan, (std::vector<std::string>{"Failing"}));
}
