// The window's stored layout on each screen: every control's place within its
// parent, font, colour, caption and visibility.
#include "app/WindowTexts.h"
#include "app/win32/ControlText.h"
#include "support/ShownForm.h"

#include <commctrl.h>

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// One expected control. Control is a pointer to member, so the table can be built once, before any
// window exists, and applied to each test's own form with ".*".
struct ControlRow {
    const char* Name;
    HWND TForm1::*Control;
    RECT Bounds; // left, top, right, bottom within the parent
    bool OnPanel;
    const char* ClassName;
    int FontPixels; // 0: no font of its own
    bool Bold;
};

// Labels that fit their caption may grow a few pixels beyond the stored size
// with the font at hand (a caption's trailing blank counts); their rows give
// the stored size as the least.
const std::set<std::string> GrowsToCaption = {"Labelfin2", "idLabel", "conLabel", "Label1",
                                              "Label6"};

// Turns the left, top, width and height of the tables into the edges a RECT holds: R(352, 257,
// 121, 25) becomes 352, 257, 473, 282.
RECT R(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// Places count from the parent's corner, so Label1's 40, 72 lies inside PanelControl, not the
// window. A control moved to another parent needs both its OnPanel and its numbers changed.
const ControlRow Controls[] = {
    {"LabelNota", &TForm1::LabelNota, R(16, 40, 505, 113), false, "Static", 13, false},
    {"lblSize", &TForm1::lblSize, R(96, 226, 320, 25), false, "Static", 13, false},
    {"ImageFin", &TForm1::ImageFin, R(256, 408, 32, 32), false, "Static", 0, false},
    {"Labelfin2", &TForm1::Labelfin2, R(248, 440, 50, 14), false, "Static", 11, true},
    {"LabelNota2", &TForm1::LabelNota2, R(24, 288, 505, 113), false, "Static", 15, false},
    {"ProgressBar1", &TForm1::ProgressBar1, R(112, 256, 313, 20), false, PROGRESS_CLASSA, 0, false},
    {"ButBajarZip", &TForm1::ButBajarZip, R(168, 160, 169, 33), false, "Button", 15, true},
    {"PanelControl", &TForm1::PanelControl, R(10, 10, 511, 321), false, "TPanel", 0, false},
    {"BitBtn1", &TForm1::BitBtn1, R(384, 528, 113, 33), false, "Button", 15, false},
    {"ButComprar", &TForm1::ButComprar, R(176, 176, 169, 33), false, "Button", 15, false},
    {"Label1", &TForm1::Label1, R(40, 72, 289, 16), true, "Static", 13, false},
    {"idLabel", &TForm1::IdLabel, R(40, 101, 69, 16), true, "Static", 13, false},
    {"id", &TForm1::id, R(40, 120, 121, 24), true, "Edit", 13, false},
    {"conLabel", &TForm1::ConLabel, R(40, 143, 66, 16), true, "Static", 13, false},
    {"con", &TForm1::con, R(40, 162, 121, 24), true, "Edit", 13, false},
    {"Label6", &TForm1::Label6, R(40, 203, 395, 16), true, "Static", 13, false},
    {"EditPersona", &TForm1::EditPersona, R(40, 224, 257, 24), true, "Edit", 13, false},
    {"BotControl", &TForm1::BotControl, R(352, 257, 121, 25), true, "Button", 13, false},
};

// The zero-filled buffer makes a failed call give an empty string, which matches no expected
// class.
std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The handle belongs to the control, so it is not deleted here. A control without a font of its
// own answers null; GetObjectA then fills nothing and the zeroed structure comes back, with an
// empty face name.
LOGFONTA FontOf(HWND control) {
    LOGFONTA font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    GetObjectA(handle, sizeof font, &font);
    return font;
}

} // namespace

TEST(Layout, WindowOuterSizeCaptionAndClass) {
    ShownForm shown;
    RECT outer;
    // GetWindowRect measures the whole window, frame and title bar included, so these are outer
    // sizes and not those of the client area.
    GetWindowRect(shown.Form.Handle(), &outer);
    EXPECT_EQ(outer.right - outer.left, 550);
    EXPECT_EQ(outer.bottom - outer.top, 659);
    EXPECT_EQ(ControlText(shown.Form.Handle()), texts::WindowCaption);
    EXPECT_EQ(ClassOf(shown.Form.Handle()), "TForm1");
}

TEST(Layout, WindowIsCentredOnTheScreen) {
    ShownForm shown;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(shown.Form.Handle(), MONITOR_DEFAULTTOPRIMARY),
                                &monitor));
    RECT outer;
    GetWindowRect(shown.Form.Handle(), &outer);
    // Centring is judged within the work area, which leaves out the taskbar, and not within the
    // full screen.
    const RECT& area = monitor.rcWork;
    // With less height than the window needs, equal margins above and below cannot be expected, so
    // the test is skipped rather than failed.
    if (area.bottom - area.top < outer.bottom - outer.top) {
        GTEST_SKIP() << "the screen is lower than the window";
    }
    // The left and right margins may differ by one pixel, for an odd remainder: a work area 1365
    // wide leaves 815 beside a window of 550, which splits into 407 and 408.
    EXPECT_LE(std::abs((outer.left - area.left) - (area.right - outer.right)), 1);
    EXPECT_LE(std::abs((outer.top - area.top) - (area.bottom - outer.bottom)), 1);
}

TEST(Layout, EveryControlAtItsPlaceWithItsFont) {
    ShownForm shown;
    for (const ControlRow& row : Controls) {
        SCOPED_TRACE(row.Name);
        HWND control = shown.Form.*row.Control;
        ASSERT_NE(control, nullptr);
        // The parent is checked before the place, since the same numbers under another parent
        // would be another spot on the screen.
        EXPECT_EQ(GetParent(control), row.OnPanel ? shown.Form.PanelControl : shown.Form.Handle());
        EXPECT_EQ(ClassOf(control), row.ClassName);
        const RECT bounds = BoundsInParent(control);
        // The left and top edges stay exact; the right and bottom ones may lie up to 8 pixels
        // further out. Labelfin2, stored as 248 + 50, may end anywhere from 298 to 306.
        if (GrowsToCaption.count(row.Name)) {
            EXPECT_EQ(bounds.left, row.Bounds.left);
            EXPECT_EQ(bounds.top, row.Bounds.top);
            EXPECT_GE(bounds.right, row.Bounds.right) << Describe(bounds);
            EXPECT_LE(bounds.right, row.Bounds.right + 8) << Describe(bounds);
            EXPECT_GE(bounds.bottom, row.Bounds.bottom) << Describe(bounds);
            EXPECT_LE(bounds.bottom, row.Bounds.bottom + 8) << Describe(bounds);
        } else {
            // RECT has no comparison operator, so the descriptions are compared; a failure then
            // also prints both rectangles in readable form.
            EXPECT_EQ(Describe(bounds), Describe(row.Bounds));
        }
        // ImageFin, ProgressBar1 and PanelControl have 0 here and skip the font checks.
        if (row.FontPixels) {
            const LOGFONTA font = FontOf(control);
            EXPECT_STREQ(font.lfFaceName, "Arial");
            // A negative lfHeight asks for the height of the characters, a positive one for that
            // of the whole cell. Losing the sign would give smaller letters.
            EXPECT_EQ(font.lfHeight, -row.FontPixels);
            EXPECT_EQ(font.lfWeight, row.Bold ? FW_BOLD : FW_NORMAL);
            EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
        }
    }
}

// A font object holds the face that was asked for, and Windows may draw with another. Selecting
// the font into a device context and asking for the face and metrics tells what is really used,
// which the check of lfFaceName cannot.
TEST(Layout, ArialIsTheFontDrawn) {
    ShownForm shown;
    HDC dc = GetDC(shown.Form.LabelNota);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(shown.Form.LabelNota, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(dc, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // The earlier font goes back before the context is released, so the control's font is not left
    // selected in it.
    SelectObject(dc, previous);
    ReleaseDC(shown.Form.LabelNota, dc);
    // Wine draws Arial with its metric-compatible stand-in.
    EXPECT_TRUE(std::string(face) == "Arial" || std::string(face) == "Liberation Sans") << face;
    // The character height is the cell height less the internal leading.
    EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, 13);
}

// The colours the window gives its labels and edits when they paint.
TEST(Layout, TextColours) {
    ShownForm shown;
    const TForm1& form = shown.Form;
    const struct {
        const char* Name;
        HWND Control;
        COLORREF Colour;
    } rows[] = {
        {"Label1", form.Label1, RGB(0x80, 0x00, 0x00)},
        {"idLabel", form.IdLabel, RGB(0, 0, 0)},
        {"conLabel", form.ConLabel, RGB(0, 0, 0)},
        {"id", form.id, RGB(0, 0, 0)},
        {"LabelNota", form.LabelNota, GetSysColor(COLOR_WINDOWTEXT)},
        {"Label6", form.Label6, GetSysColor(COLOR_WINDOWTEXT)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        HDC dc = GetDC(row.Control);
        // A control asks its parent for colours with a message that depends on its class:
        // WM_CTLCOLOREDIT for an edit that can be typed in, WM_CTLCOLORSTATIC for a label.
        const UINT message = ClassOf(row.Control) == "Edit" ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
        // The test plays the control's part and sends the message itself. The answer is the
        // background brush, so zero would mean that the parent gave none.
        EXPECT_NE(SendMessageA(GetParent(row.Control), message, reinterpret_cast<WPARAM>(dc),
                               reinterpret_cast<LPARAM>(row.Control)),
                  0);
        // The parent sets the text colour on the context it was handed, so it can be read from
        // there without painting anything.
        EXPECT_EQ(GetTextColor(dc), row.Colour);
        ReleaseDC(row.Control, dc);
    }
}

TEST(Layout, PasswordIsMaskedAndLabelsTakeNoMnemonics) {
    ShownForm shown;
    const TForm1& form = shown.Form;
    EXPECT_TRUE(GetWindowLongPtrA(form.con, GWL_STYLE) & ES_PASSWORD);
    // The style bit alone does not prove masking; the edit must also have a character to show in
    // place of the typed ones.
    EXPECT_NE(SendMessageA(form.con, EM_GETPASSWORDCHAR, 0, 0), 0);
    for (HWND edit : {form.id, form.EditPersona}) {
        EXPECT_FALSE(GetWindowLongPtrA(edit, GWL_STYLE) & ES_PASSWORD);
    }
    for (HWND label : {form.LabelNota, form.lblSize, form.Labelfin2, form.LabelNota2, form.Label1,
                       form.IdLabel, form.ConLabel, form.Label6}) {
        // Without SS_NOPREFIX a static control takes "&" as a mnemonic mark and does not show it.
        EXPECT_TRUE(GetWindowLongPtrA(label, GWL_STYLE) & SS_NOPREFIX);
    }
}

TEST(Layout, WideningStretchesTheSizeLabelAndTheBarOnly) {
    ShownForm shown;
    const TForm1& form = shown.Form;
    RECT outer;
    GetWindowRect(form.Handle(), &outer);
    // The flags make Windows ignore the position 0, 0 and the null window to insert after, so the
    // width grows by 100 and nothing else changes.
    SetWindowPos(form.Handle(), nullptr, 0, 0, outer.right - outer.left + 100,
                 outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
    // The extra 100 pixels go into the width while the left edge stays: 320 becomes 420 here, and
    // 313 becomes 413 for the bar.
    EXPECT_EQ(Describe(BoundsInParent(form.lblSize)), Describe(R(96, 226, 420, 25)));
    EXPECT_EQ(Describe(BoundsInParent(form.ProgressBar1)), Describe(R(112, 256, 413, 20)));
    EXPECT_EQ(Describe(BoundsInParent(form.LabelNota)), Describe(R(16, 40, 505, 113)));
    // The button lies near the right edge but keeps its distance from the left one, so widening
    // must not move it.
    EXPECT_EQ(Describe(BoundsInParent(form.BitBtn1)), Describe(R(384, 528, 113, 33)));
}
