// The window on a screen of 144 pixels per inch (150 %): its client area, its
// controls and its fonts are the layout's at one and a half times, the text
// is drawn at that height, and a move to a screen of another DPI places it
// again. Pictures of the four screens at 144 DPI, beside the 96-DPI ones.
#include "app/win32/ControlText.h"
#include "app/win32/Dpi.h"
#include "app/win32/PasswordDialog.h"
#include "support/DialogAnswerer.h"
#include "support/FourScreenPictures.h"
#include "support/ScreenStates.h"
#include "support/ShownForm.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct ScaledRow {
    const char* Name;
    HWND TForm1::*Control;
    RECT Bounds; // left, top, right, bottom within the parent, at 144 DPI
};

RECT R(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

// The layout's 96-DPI places times 1.5, worked out by hand (halves round up).
const ScaledRow At144[] = {
    {"LabelNota", &TForm1::LabelNota, R(24, 60, 758, 170)},        // 16, 40, 505 x 113
    {"lblSize", &TForm1::lblSize, R(144, 339, 480, 38)},           // 96, 226, 320 x 25
    {"ProgressBar1", &TForm1::ProgressBar1, R(168, 384, 470, 30)}, // 112, 256, 313 x 20
    {"BitBtn1", &TForm1::BitBtn1, R(576, 792, 170, 50)},           // 384, 528, 113 x 33
    {"PanelControl", &TForm1::PanelControl, R(15, 15, 767, 482)},  // 10, 10, 511 x 321
    {"ImageFin", &TForm1::ImageFin, R(384, 612, 48, 48)},          // 256, 408, 32 x 32
    {"id", &TForm1::id, R(60, 180, 182, 36)},                      // 40, 120, 121 x 24
    {"EditPersona", &TForm1::EditPersona, R(60, 336, 386, 36)},    // 40, 224, 257 x 24
    {"BotControl", &TForm1::BotControl, R(528, 386, 182, 37)},     // 352, 257, 121 x 25
};

void ExpectNear(const RECT& actual, const RECT& expected) {
    EXPECT_NEAR(actual.left, expected.left, 1) << Describe(actual);
    EXPECT_NEAR(actual.top, expected.top, 1) << Describe(actual);
    EXPECT_NEAR(actual.right - actual.left, expected.right - expected.left, 1) << Describe(actual);
    EXPECT_NEAR(actual.bottom - actual.top, expected.bottom - expected.top, 1) << Describe(actual);
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font;
}

// The character height of the font a control draws with.
int DrawnCharacterHeight(HWND control) {
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return metrics.tmHeight - metrics.tmInternalLeading;
}

SIZE ClientSize(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

// The client area of the 96-DPI window: its stored outer size less the frame
// drawn at 96 DPI.
SIZE LayoutClientAt96(HWND window) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    const SIZE frame = OuterSize(SIZE{0, 0}, style, extendedStyle, 96);
    return {550 - frame.cx, 659 - frame.cy};
}

void SendDpiChange(TForm1& form, int dpi, SIZE outer) {
    RECT window;
    GetWindowRect(form.Handle(), &window);
    RECT suggested{window.left, window.top, window.left + outer.cx, window.top + outer.cy};
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    form.ProcessMessages();
}

} // namespace

TEST(HighDpi, TheScreenHas144PixelsPerInch) {
    ShownForm shown;
    ASSERT_EQ(WindowDpi(shown.Form.Handle()), 144)
        << "the test prefix's LogPixels did not reach the program";
}

TEST(HighDpi, ClientAreaIsOneAndAHalfTimesTheLayouts) {
    ShownForm shown;
    const SIZE at96 = LayoutClientAt96(shown.Form.Handle());
    const SIZE client = ClientSize(shown.Form.Handle());
    EXPECT_NEAR(client.cx, std::lround(at96.cx * 1.5), 1);
    EXPECT_NEAR(client.cy, std::lround(at96.cy * 1.5), 1);
}

TEST(HighDpi, ControlsLieAtOneAndAHalfTimesTheirPlaces) {
    ShownForm shown;
    GoToScreen(shown.Form, TScreen::SignIn);
    for (const ScaledRow& row : At144) {
        SCOPED_TRACE(row.Name);
        ExpectNear(BoundsInParent(shown.Form.*row.Control), row.Bounds);
    }
}

TEST(HighDpi, FontsAreMadeAtTheScaledHeightAndDrawnAtIt) {
    ShownForm shown;
    const TForm1& form = shown.Form;
    const struct {
        const char* Name;
        HWND Control;
        int Pixels; // at 96 DPI
        bool Bold;
    } rows[] = {
        {"LabelNota", form.LabelNota, 13, false},
        {"Labelfin2", form.Labelfin2, 11, true},
        {"LabelNota2", form.LabelNota2, 15, false},
        {"BitBtn1", form.BitBtn1, 15, false},
        {"id", form.id, 13, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const LOGFONTW font = FontOf(row.Control);
        EXPECT_NEAR(-font.lfHeight, row.Pixels * 1.5, 0.5);
        EXPECT_EQ(font.lfWeight, row.Bold ? FW_BOLD : FW_NORMAL);
        EXPECT_NEAR(DrawnCharacterHeight(row.Control), row.Pixels * 1.5, 1);
    }
}

TEST(HighDpi, ALabelThatFitsItsCaptionFitsItAtTheScaledFont) {
    ShownForm shown;
    HWND label = shown.Form.Label6;
    const std::string caption = ControlText(label).Bytes(); // as the "A" call measures it
    HDC dc = GetDC(label);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE needed{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &needed);
    SelectObject(dc, previous);
    ReleaseDC(label, dc);
    const RECT bounds = BoundsInParent(label);
    EXPECT_GE(bounds.right - bounds.left, needed.cx);
    EXPECT_GE(bounds.bottom - bounds.top, needed.cy);
}

// What Windows sends when the window is dragged to a screen of another DPI:
// the window takes the suggested size, and its controls and fonts follow.
TEST(HighDpi, AMoveToAScreenOfAnotherDpiPlacesTheLayoutAgain) {
    ShownForm shown;
    TForm1& form = shown.Form;
    GoToScreen(form, TScreen::Finished);
    const SIZE at96 = LayoutClientAt96(form.Handle());
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(form.Handle(), GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(form.Handle(), GWL_EXSTYLE));

    SendDpiChange(form, 96, OuterSize(at96, style, extendedStyle, 96));
    EXPECT_EQ(Describe(BoundsInParent(form.LabelNota)), Describe(R(16, 40, 505, 113)));
    EXPECT_EQ(Describe(BoundsInParent(form.BitBtn1)), Describe(R(384, 528, 113, 33)));
    EXPECT_EQ(Describe(BoundsInParent(form.ImageFin)), Describe(R(256, 408, 32, 32)));
    EXPECT_EQ(FontOf(form.LabelNota2).lfHeight, -15);
    // The finished screen's bold note stays bold.
    EXPECT_EQ(FontOf(form.LabelNota).lfHeight, -13);
    EXPECT_EQ(FontOf(form.LabelNota).lfWeight, FW_BOLD);

    const SIZE client144{std::lround(at96.cx * 1.5), std::lround(at96.cy * 1.5)};
    SendDpiChange(form, 144, OuterSize(client144, style, extendedStyle, 144));
    for (const ScaledRow& row : At144) {
        SCOPED_TRACE(row.Name);
        ExpectNear(BoundsInParent(form.*row.Control), row.Bounds);
    }
    EXPECT_NEAR(-FontOf(form.LabelNota).lfHeight, 19.5, 0.5);
    EXPECT_EQ(FontOf(form.LabelNota).lfWeight, FW_BOLD);
}

// The program's own dialogs take their metrics and the message font at their
// screen's DPI: a button of 25 pixels at 96 DPI is 37 or 38 pixels high.
TEST(HighDpi, ThePasswordDialogIsLaidOutAtTheScreensDpi) {
    ShownForm shown;
    int buttonHeight = 0;
    int editHeight = 0;
    LONG fontHeight = 0;
    TDialogAnswerer answerer([&](HWND box) {
        RECT button;
        GetWindowRect(GetDlgItem(box, IDOK), &button);
        buttonHeight = button.bottom - button.top;
        RECT edit;
        GetWindowRect(GetDlgItem(box, TPasswordDialog::EditId), &edit);
        editHeight = edit.bottom - edit.top;
        fontHeight = FontOf(GetDlgItem(box, TPasswordDialog::EditId)).lfHeight;
        TDialogAnswerer::Press(IDCANCEL)(box);
    });
    TPasswordDialog dialog(L"Enter the password", {});
    EXPECT_FALSE(dialog.Ask(shown.Form.Handle(), u"Password"));
    answerer.Seen();
    EXPECT_NEAR(buttonHeight, 37.5, 1);
    EXPECT_NEAR(editHeight, 33, 1);
    const LONG at96 = MessageFont(96).lfHeight;
    EXPECT_NEAR(std::abs(fontHeight), std::abs(at96) * 1.5, 1) << at96;
}

TEST(HighDpi, PicturesOfTheFourScreens) {
    SaveTheFourScreens("-144");
}
