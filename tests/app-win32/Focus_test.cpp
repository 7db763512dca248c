// The keyboard focus comes back to the control that had it once the window is
// active again: after a message box, after a question dialog, and after the
// user has been in another program.
#include "app/win32/QuestionDialog.h"
#include "support/DialogAnswerer.h"
#include "support/OtherWindow.h"
#include "support/ShownForm.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct TInterruption {
    const char* Name;
    std::function<void(TForm1&)> Run;
};

const TInterruption Interruptions[] = {
    {"MessageBox",
     [](TForm1&) {
         const ScopedMessageHandler realBoxes(ShowMessageBox);
         TDialogAnswerer answerer(TDialogAnswerer::Press(IDOK));
         ShowMessage("Aviso"_ansi);
     }},
    {"QuestionDialog",
     [](TForm1& form) {
         TDialogAnswerer answerer(TDialogAnswerer::CloseBox());
         TQuestionDialog(L"\u00BFSeguro?", {L"OK", L"Cancel"}).Ask(form.Handle(), u"Confirm");
     }},
    {"AnotherProgram",
     [](TForm1& form) {
         const TOtherWindow other;
         SetActiveWindow(other.Handle());
         form.ProcessMessages();
         EXPECT_NE(GetFocus(), form.con) << "the other program had the focus";
         SetActiveWindow(form.Handle());
     }},
};

TEST(Focus, ReturnsToTheControlThatHadIt) {
    for (const TInterruption& interruption : Interruptions) {
        SCOPED_TRACE(interruption.Name);
        ShownForm shown;
        TForm1& form = shown.Form;
        GoToScreen(form, TScreen::SignIn);
        SetFocus(form.con);
        form.ProcessMessages();
        ASSERT_EQ(GetFocus(), form.con);
        interruption.Run(form);
        form.ProcessMessages();
        EXPECT_EQ(GetFocus(), form.con);
    }
}

// A control hidden meanwhile does not take the focus back.
TEST(Focus, AHiddenControlDoesNotTakeItBack) {
    ShownForm shown;
    TForm1& form = shown.Form;
    SetFocus(form.ButComprar);
    form.ProcessMessages();
    GoToScreen(form, TScreen::SignIn); // the welcome screen's buttons are hidden
    const TOtherWindow other;
    SetActiveWindow(other.Handle());
    SetActiveWindow(form.Handle());
    form.ProcessMessages();
    EXPECT_NE(GetFocus(), form.ButComprar);
}

} // namespace
