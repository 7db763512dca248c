// The archive component's three questions as the program's dialogs: what each
// shows and what each button (or closing the box) answers.
#include "app/win32/ArchivePromptDialogs.h"
#include "app/win32/PasswordDialog.h"
#include "app/win32/QuestionDialog.h"
#include "support/DialogAnswerer.h"

#include <gtest/gtest.h>

namespace {

// Hidden buttons are left out, and the order is kept as found, so the comparisons below check
// which buttons show and in what sequence.
std::vector<std::wstring> ButtonCaptions(const TDialogSeen& seen) {
    std::vector<std::wstring> captions;
    for (const TChildSeen& button : seen.Visible("Button")) {
        captions.push_back(button.Text);
    }
    return captions;
}

// Button ids run upwards from FirstButtonId in the order of the captions, so index 2 presses the
// third button.
std::function<void(HWND)> PressButton(int index) {
    return TDialogAnswerer::Press(TQuestionDialog::FirstButtonId + index);
}

// The question's text control: shown as given, without mnemonics.
void ExpectPlainText(const TDialogSeen& seen, const std::wstring& text) {
    // The first control with the text's id decides the result. Reaching the end of the loop means
    // there was none, which has to fail rather than pass with nothing checked.
    for (const TChildSeen& child : seen.Children) {
        if (child.Id == TQuestionDialog::TextId) {
            EXPECT_EQ(child.Text, text);
            // Without SS_NOPREFIX a static control takes "&" as a mnemonic mark, and "A & B" would
            // be drawn without its ampersand.
            EXPECT_TRUE(child.Style & SS_NOPREFIX);
            return;
        }
    }
    ADD_FAILURE() << "no text";
}

// The same text twice, because the prompts take UTF-16 strings while the captured controls hold
// wide strings, which are a different type in C++. Change both together.
const std::u16string ItemText = u"Overwrite file \"C:\\A & B\\<x>.txt\" with \"A & B\\<x>.txt\"";
const std::wstring ItemTextShown = L"Overwrite file \"C:\\A & B\\<x>.txt\" with \"A & B\\<x>.txt\"";

} // namespace

TEST(ArchivePromptDialogs, OverwriteQuestionAnswers) {
    const struct {
        int Button; // -1: the box closed
        TZFOverwriteAnswer Answer;
    } rows[] = {
        {0, TZFOverwriteAnswer::Yes},     {1, TZFOverwriteAnswer::No},
        {2, TZFOverwriteAnswer::NoToAll}, {3, TZFOverwriteAnswer::YesToAll},
        {-1, TZFOverwriteAnswer::Closed},
    };
    TArchivePromptDialogs prompts;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Button);
        // The answerer has to exist before the question is asked, since the call returns only when
        // the box has been answered. Each row gets a new one, so what it saw belongs to that row
        // alone.
        TDialogAnswerer answerer(row.Button < 0 ? TDialogAnswerer::CloseBox()
                                                : PressButton(row.Button));
        EXPECT_EQ(prompts.ConfirmOverwrite(ItemText), row.Answer);
        const TDialogSeen& seen = answerer.Seen();
        EXPECT_EQ(seen.Caption, L"Confirm");
        ExpectPlainText(seen, ItemTextShown);
        EXPECT_TRUE(seen.ShowsIcon);
        // The "&" is part of the caption read back and marks the access key. "No to All" uses its
        // "o", as "N" already belongs to "No".
        EXPECT_EQ(ButtonCaptions(seen),
                  (std::vector<std::wstring>{L"&Yes", L"&No", L"N&o to All", L"Yes to &All"}));
    }
}

TEST(ArchivePromptDialogs, FailureQuestionAnswersWithAndWithoutRetry) {
    // Button is a position, not a meaning: index 1 is Retry when a retry is offered, but Ignore
    // when it is not, because the later button moves up.
    const struct {
        bool WithRetry;
        int Button;
        TZFFailureAnswer Answer;
    } rows[] = {
        {true, 0, TZFFailureAnswer::Abort},    {true, 1, TZFFailureAnswer::Retry},
        {true, 2, TZFFailureAnswer::Ignore},   {true, -1, TZFFailureAnswer::Closed},
        {false, 0, TZFFailureAnswer::Abort},   {false, 1, TZFFailureAnswer::Ignore},
        {false, -1, TZFFailureAnswer::Closed},
    };
    TArchivePromptDialogs prompts;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.WithRetry << " " << row.Button);
        TDialogAnswerer answerer(row.Button < 0 ? TDialogAnswerer::CloseBox()
                                                : PressButton(row.Button));
        EXPECT_EQ(prompts.ConfirmFailure(u"a & b. File processing error", row.WithRetry),
                  row.Answer);
        const TDialogSeen& seen = answerer.Seen();
        ExpectPlainText(seen, L"a & b. File processing error");
        const std::vector<std::wstring> expected =
            row.WithRetry ? std::vector<std::wstring>{L"&Abort", L"&Retry", L"&Ignore"}
                          : std::vector<std::wstring>{L"&Abort", L"&Ignore"};
        EXPECT_EQ(ButtonCaptions(seen), expected);
    }
}

TEST(ArchivePromptDialogs, PasswordBoxStartsWithTheCurrentOneAndHidesWhatIsTyped) {
    TArchivePromptDialogs prompts;
    TAnsiString password = "old"_ansi;
    TDialogAnswerer answerer([](HWND box) {
        // The literal is split because a hex escape takes in every hex digit that follows:
        // unsplit, the "e" would be read as part of \xF1.
        SetWindowTextA(GetDlgItem(box, TPasswordDialog::EditId), "n\xF1"
                                                                 "e&w");
        // Posting instead of sending lets this callback return before the box handles OK and
        // closes.
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_TRUE(prompts.AskPassword(u"Password for \"a&b.txt\"", u"Enter password: ", password));
    EXPECT_EQ(password, "n\xF1"
                        "e&w"_ansi);
    const TDialogSeen& seen = answerer.Seen();
    EXPECT_EQ(seen.Caption, L"Password for \"a&b.txt\"");
    // The flag makes the test fail if the edit is missing, when the checks inside the loop would
    // not run at all.
    bool sawEdit = false;
    for (const TChildSeen& child : seen.Children) {
        if (child.Id == TPasswordDialog::PromptId) {
            EXPECT_EQ(child.Text, L"Enter password: ");
            EXPECT_TRUE(child.Style & SS_NOPREFIX);
        } else if (child.Id == TPasswordDialog::EditId) {
            sawEdit = true;
            // The captured text is the old password although the callback types over it, so this
            // checks what the box held before the answer.
            EXPECT_EQ(child.Text, L"old");
            EXPECT_TRUE(child.Style & ES_PASSWORD);
        }
    }
    EXPECT_TRUE(sawEdit);
    EXPECT_EQ(ButtonCaptions(seen), (std::vector<std::wstring>{L"OK", L"Cancel"}));
}

TEST(ArchivePromptDialogs, PasswordBoxCancelledOrClosedKeepsThePassword) {
    TArchivePromptDialogs prompts;
    for (const auto& act : {TDialogAnswerer::Press(IDCANCEL), TDialogAnswerer::CloseBox()}) {
        TAnsiString password = "old"_ansi;
        TDialogAnswerer answerer([&act](HWND box) {
            // Typing first gives the test its point: the edit differs from the stored password
            // when the box goes away, so a copy made on cancelling would show.
            SetWindowTextA(GetDlgItem(box, TPasswordDialog::EditId), "typed");
            act(box);
        });
        EXPECT_FALSE(prompts.AskPassword(u"Password for \"x\"", u"Enter password: ", password));
        EXPECT_EQ(password, "old"_ansi);
    }
}
