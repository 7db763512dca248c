// The window as the installation flow's view: each request reaches the
// control it names, and the pump empties the queue.
#include "app/win32/ControlText.h"
#include "support/ShownForm.h"

#include <commctrl.h>

#include <gtest/gtest.h>

TEST(View, EachControlNameReachesItsControl) {
    ShownForm shown;
    TForm1& form = shown.Form;
    // Form1 stands for the window itself, and the last three names are edits; the other rows are
    // the window's labels, bar, panel and buttons.
    const std::pair<TControl, HWND> rows[] = {
        {TControl::Form1, form.Handle()},
        {TControl::LabelNota, form.LabelNota},
        {TControl::lblSize, form.lblSize},
        {TControl::ImageFin, form.ImageFin},
        {TControl::Labelfin2, form.Labelfin2},
        {TControl::LabelNota2, form.LabelNota2},
        {TControl::ProgressBar1, form.ProgressBar1},
        {TControl::ButBajarZip, form.ButBajarZip},
        {TControl::PanelControl, form.PanelControl},
        {TControl::ButComprar, form.ButComprar},
        {TControl::id, form.id},
        {TControl::con, form.con},
        {TControl::EditPersona, form.EditPersona},
    };
    for (const auto& [control, window] : rows) {
        SCOPED_TRACE(static_cast<int>(control));
        EXPECT_EQ(form.ControlOf(control), window);
    }
    // The welcome screen leaves ImageFin hidden, so showing it and then hiding it proves a change
    // in both directions.
    form.SetVisible(TControl::ImageFin, true);
    EXPECT_TRUE(IsWindowVisible(form.ImageFin));
    form.SetVisible(TControl::ImageFin, false);
    EXPECT_FALSE(IsWindowVisible(form.ImageFin));
}

TEST(View, CaptionsAndEditsCarryWindows1252) {
    ShownForm shown;
    TForm1& form = shown.Form;
    form.SetCaption(TControl::lblSize, "Transfiriendo: 52428"_ansi);
    EXPECT_EQ(ControlText(form.lblSize), "Transfiriendo: 52428"_ansi);
    // Each lone CR becomes CR LF, while the CR LF already there stays a single break: three breaks
    // go in and three come out.
    form.SetCaption(TControl::LabelNota2, "\ra\rb\r\nc"_ansi);
    EXPECT_EQ(ControlText(form.LabelNota2), "\r\na\r\nb\r\nc"_ansi);
    // The text goes straight into the control, as if typed, and EditText must return the same
    // bytes: 0xED, 0xF1 and 0x80 are single characters in Windows-1252.
    SetControlText(form.EditPersona, "Mar\xED"
                                     "a Mu\xF1oz (29\x80)"_ansi);
    EXPECT_EQ(form.EditText(TControl::EditPersona), "Mar\xED"
                                                    "a Mu\xF1oz (29\x80)"_ansi);
    SetControlText(form.con, "ab12"_ansi);
    EXPECT_EQ(form.EditText(TControl::con), "ab12"_ansi);
}

TEST(View, BoldKeepsTheFontAndItsSize) {
    ShownForm shown;
    shown.Form.SetBold(TControl::LabelNota);
    LOGFONTA font{};
    // The face and height are checked along with the weight because a control takes a whole font:
    // making it bold means giving it another one that must match the old in all else.
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(shown.Form.LabelNota, WM_GETFONT, 0, 0)),
               sizeof font, &font);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_STREQ(font.lfFaceName, "Arial");
}

TEST(View, BarRangeAndPosition) {
    ShownForm shown;
    HWND bar = shown.Form.ProgressBar1;
    const struct {
        int Maximum;
        // The rows run on one bar, so each must replace the limits of the row before. 52428 is
        // above 32767 and would come back negative from a signed 16-bit limit; 0 to 0 is an empty
        // range.
        int Position;
    } rows[] = {{52428, 1000}, {0, 0}, {100, 37}};
    for (const auto& row : rows) {
        // The range goes first because the bar holds a position within its limits: after the 0 to
        // 0 row, a position of 37 set before the new range would end as 0.
        shown.Form.SetBarRange(0, row.Maximum);
        shown.Form.SetBarPosition(row.Position);
        // FALSE asks for the upper limit and TRUE for the lower.
        EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), row.Maximum);
        EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, 0), 0);
        EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), row.Position);
    }
}

TEST(View, ProcessMessagesDispatchesUntilTheQueueIsEmpty) {
    ShownForm shown;
    int clicks = 0;
    shown.Form.Handlers.ButComprarClick = [&] { ++clicks; };
    for (int i = 0; i < 3; ++i) {
        // Posted clicks only wait in the queue, so no handler runs until the pump does, and a
        // single ProcessMessages call must deal with all three.
        PostMessageA(shown.Form.ButComprar, BM_CLICK, 0, 0);
    }
    shown.Form.ProcessMessages();
    EXPECT_EQ(clicks, 3);
    MSG left;
    // A null window takes in messages for every window of this thread, so the whole queue must be
    // empty, not just the button's share.
    EXPECT_FALSE(PeekMessageA(&left, nullptr, 0, 0, PM_NOREMOVE));
}
