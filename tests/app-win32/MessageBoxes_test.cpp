// The real message boxes: the program's title, the text as plain text with
// its line breaks, no icon but for the error box, one "OK".
#include "app/MessageBoxes.h"
#include "app/win32/MainWindow.h"
#include "support/DialogAnswerer.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The box's own text: the visible static control with a text.
const TChildSeen* TextControl(const TDialogSeen& seen) {
    // Requiring a text passes over static controls that have none, such as one that holds only an
    // icon. The pointer returned leads into seen and is valid only as long as that is.
    for (const TChildSeen& child : seen.Children) {
        if (child.Visible && child.ClassName == "Static" && !child.Text.empty()) {
            return &child;
        }
    }
    return nullptr;
}

// A box without a text gives an empty string, so the caller's comparison fails instead of a null
// pointer being read.
std::wstring BoxText(const TDialogSeen& seen) {
    const TChildSeen* text = TextControl(seen);
    return text ? text->Text : std::wstring();
}

void ExpectOneOk(const TDialogSeen& seen) {
    const std::vector<TChildSeen> buttons = seen.Visible("Button");
    // The assertion leaves this helper before the index below could go past an empty list.
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0].Text, L"OK");
}

} // namespace

TEST(MessageBoxes, TitleIsTheProgramFileName) {
    EXPECT_EQ(ApplicationTitle(), "app_win32_tests");
}

TEST(MessageBoxes, MessageShowsPlainTextWithItsLineBreaksAndNoIcon) {
    TDialogAnswerer answerer(TDialogAnswerer::Press(IDOK));
    // The bytes are Windows-1252, where \xED is "í" and \x80 is the euro sign. The lone \r is
    // expected back as \r\n.
    ShowMessage("a & b <b>c</b>\rsegunda l\xEDnea (29\x80)"_ansi);
    const TDialogSeen& seen = answerer.Seen();
    EXPECT_EQ(seen.Caption, L"app_win32_tests");
    EXPECT_EQ(BoxText(seen), L"a & b <b>c</b>\r\nsegunda l\u00EDnea (29\u20AC)");
    const TChildSeen* text = TextControl(seen);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->Style & SS_NOPREFIX) << "an \"&\" would vanish as a mnemonic";
    EXPECT_FALSE(seen.ShowsIcon);
    ExpectOneOk(seen);
}

TEST(MessageBoxes, EscapingExceptionShowsTheErrorBoxWithItsFullStop) {
    TForm1 form;
    TDialogAnswerer answerer(TDialogAnswerer::Press(IDOK));
    form.RunHandler("Failing", [] {
        // Here the bytes are UTF-8, \xC3\xB1 being "ñ". The literal is split so that the following
        // "a" is not taken into the hex escape.
        throw std::runtime_error("Archivo <da\xC3\xB1"
                                 "ado> & roto");
    });
    const TDialogSeen& seen = answerer.Seen();
    EXPECT_EQ(seen.Caption, L"app_win32_tests");
    EXPECT_EQ(BoxText(seen), L"Archivo <da\u00F1ado> & roto.");
    EXPECT_TRUE(seen.ShowsIcon);
    ExpectOneOk(seen);
}
