// What each of the four screens shows and says.
#include "app/WindowTexts.h"
#include "app/win32/ControlText.h"
#include "support/ShownForm.h"

#include <commctrl.h>

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The names of the window's own controls that are shown (not those inside
// the panel).
std::set<std::string> ShownControls(const TForm1& form) {
    const std::pair<const char*, HWND> controls[] = {
        {"LabelNota", form.LabelNota},     {"lblSize", form.lblSize},
        {"ImageFin", form.ImageFin},       {"Labelfin2", form.Labelfin2},
        {"LabelNota2", form.LabelNota2},   {"ProgressBar1", form.ProgressBar1},
        {"ButBajarZip", form.ButBajarZip}, {"PanelControl", form.PanelControl},
        {"BitBtn1", form.BitBtn1},         {"ButComprar", form.ButComprar},
    };
    // The set sorts its names, so a test may list the expected ones in any order.
    std::set<std::string> shown;
    for (const auto& [name, control] : controls) {
        // IsWindowVisible also asks every parent, so a control counts only while the form itself
        // is on the screen.
        if (IsWindowVisible(control)) {
            shown.insert(name);
        }
    }
    return shown;
}

using Names = std::set<std::string>;

} // namespace

TEST(Screens, Welcome) {
    ShownForm shown;
    const TForm1& form = shown.Form;
    EXPECT_EQ(ShownControls(form), (Names{"LabelNota", "lblSize", "BitBtn1", "ButComprar"}));
    EXPECT_EQ(ControlText(form.LabelNota), WithCrLf(texts::Welcome));
    EXPECT_EQ(ControlText(form.lblSize), "..."_ansi);
    EXPECT_EQ(ControlText(form.ButComprar), "Continuar"_ansi);
    EXPECT_EQ(ControlText(form.BitBtn1), "Cerrar"_ansi);
    // Handlers are recorded by name in the order they ran; opening the window must run none.
    EXPECT_EQ(shown.HandlersRan, (std::vector<std::string>{}));
}

TEST(Screens, WelcomeTextBreaksLinesForAStaticControl) {
    ShownForm shown;
    const std::string text = ControlText(shown.Form.LabelNota).Bytes();
    // The 42 bytes are 36 of the title line with its three leading spaces, 4 of two CR LF breaks
    // and the 2 of "De".
    EXPECT_EQ(text.substr(0, 42), "   Programa para Instalar el Sendara\r\n\r\nDe");
    // 0x80 is the euro sign in Windows-1252, one byte in the control's text.
    EXPECT_NE(text.find("(29\x80)."), std::string::npos);
    // A bare line feed after a break would mean that the second of two adjacent breaks was left
    // unconverted.
    EXPECT_EQ(text.find("\r\n\n"), std::string::npos);
}

TEST(Screens, ContinuarRunsItsHandler) {
    ShownForm shown;
    int runs = 0;
    shown.Form.Handlers.ButComprarClick = [&] { ++runs; };
    // SendMessageA returns only after the button has handled the click, so the count can be read
    // at once.
    SendMessageA(shown.Form.ButComprar, BM_CLICK, 0, 0);
    EXPECT_EQ(runs, 1);
    // The name is recorded even though the test has put in a handler of its own.
    EXPECT_EQ(shown.HandlersRan, (std::vector<std::string>{"ButComprarClick"}));
}

TEST(Screens, SignInShowsThePanelAndItsFirstEditTakesTheFocus) {
    ShownForm shown;
    TForm1& form = shown.Form;
    // The screen changes from inside the button's own click, and the change hides that button, so
    // the focus has to move on to the edit.
    form.Handlers.ButComprarClick = [&] { GoToScreen(form, TScreen::SignIn); };
    SendMessageA(form.ButComprar, BM_CLICK, 0, 0);
    // The note, the size label and the bar lie under the panel, hidden.
    EXPECT_EQ(ShownControls(form), (Names{"PanelControl", "BitBtn1"}));
    EXPECT_EQ(ControlText(form.LabelNota), texts::Downloading);
    // Left and top, then width by height, in pixels at 96 DPI.
    EXPECT_EQ(Describe(BoundsInParent(form.PanelControl)), "10,10 511x321");
    // ShownControls leaves out what lies inside the panel, so these are asked one by one; each is
    // visible only if the panel is too.
    for (HWND control : {form.Label1, form.IdLabel, form.id, form.ConLabel, form.con, form.Label6,
                         form.EditPersona, form.BotControl}) {
        EXPECT_TRUE(IsWindowVisible(control));
    }
    EXPECT_EQ(ControlText(form.Label1), texts::SignInNote);
    EXPECT_EQ(ControlText(form.IdLabel), "Identificador"_ansi);
    // The literal is split because "a" is a hexadecimal digit and would otherwise be read as part
    // of the \xF1 escape.
    EXPECT_EQ(ControlText(form.ConLabel), "Contrase\xF1"
                                          "a"_ansi);
    EXPECT_EQ(ControlText(form.Label6), texts::PersonNote);
    EXPECT_EQ(ControlText(form.BotControl), "Bajar Ficheros"_ansi);
    EXPECT_EQ(GetFocus(), form.id);
}

TEST(Screens, WorkingShowsTheNoteTheSizeAndTheBar) {
    ShownForm shown;
    TForm1& form = shown.Form;
    GoToScreen(form, TScreen::Working);
    EXPECT_EQ(ShownControls(form), (Names{"LabelNota", "lblSize", "ProgressBar1", "BitBtn1"}));
    EXPECT_EQ(ControlText(form.lblSize), "1000 de 2500 KB."_ansi);
    PBRANGE range{};
    // With a PBRANGE to fill, one message gives both limits; they and the position must agree with
    // the "1000 de 2500" of the caption.
    SendMessageA(form.ProgressBar1, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 0);
    EXPECT_EQ(range.iHigh, 2500);
    EXPECT_EQ(SendMessageA(form.ProgressBar1, PBM_GETPOS, 0, 0), 1000);
}

TEST(Screens, FinishedShowsTheNoteTheIconAndItsCaption) {
    ShownForm shown;
    TForm1& form = shown.Form;
    GoToScreen(form, TScreen::Finished);
    EXPECT_EQ(ShownControls(form),
              (Names{"LabelNota", "LabelNota2", "ImageFin", "Labelfin2", "BitBtn1"}));
    EXPECT_EQ(ControlText(form.LabelNota), texts::Downloading);
    LOGFONTA font{};
    // WM_GETFONT lends the font the control is using, so the test must not delete it.
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(form.LabelNota, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    // A negative height asks for characters of 13 pixels, without the internal leading.
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_EQ(ControlText(form.LabelNota2), WithCrLf(texts::Finished));
    EXPECT_EQ(ControlText(form.Labelfin2), "SendaWin"_ansi);
    EXPECT_NE(SendMessageA(form.ImageFin, STM_GETICON, 0, 0), 0);
}
