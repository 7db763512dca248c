// The program's dialogs for the archive component's questions, driven as a
// user would: the real modal boxes on Qt's offscreen platform.

#include "app/qt/ArchivePromptDialogs.h"
#include "support/FormProbe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs answer on the modal dialog once it is shown (polling, since the
// dialog's event loop starts only after the call that shows it).
void WhenShown(std::function<void(QWidget*)> answer) {
    // Returns at once, so it has to be called before the prompt, whose call blocks until the
    // dialog ends. The application owns the timer in case no dialog ever appears.
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer)] {
        QWidget* dialog = QApplication::activeModalWidget();
        // Nothing to answer yet: the timer keeps running and looks again 10 ms later.
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        // Stopped first, so an answer that processes events cannot be run a second time.
        timer->stop();
        // Deferred because the timer is still calling this lambda: deleting it here would destroy
        // the captured answer before it is used.
        timer->deleteLater();
        answer(dialog);
    });
    timer->start(10);
}

// Arms a click for the next message box. A null button means the box does not offer that choice,
// which fails the test.
void Click(QMessageBox::StandardButton which) {
    WhenShown([which](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->button(which), nullptr);
        box->button(which)->click();
    });
}

// A button of the overwrite box and the answer that pressing it must give.
struct TOverwriteCase {
    QMessageBox::StandardButton Button;
    TZFOverwriteAnswer Answer;
};

TEST(ArchivePromptDialogs, OverwriteAnswersFollowTheButtons) {
    const TOverwriteCase cases[] = {
        {QMessageBox::Yes, TZFOverwriteAnswer::Yes},
        {QMessageBox::No, TZFOverwriteAnswer::No},
        {QMessageBox::NoToAll, TZFOverwriteAnswer::NoToAll},
        {QMessageBox::YesToAll, TZFOverwriteAnswer::YesToAll},
    };
    TArchivePromptDialogs prompts;
    for (const TOverwriteCase& c : cases) {
        // Filled by the lambda while ConfirmOverwrite blocks, so it holds the box's texts only
        // after that call returns. Each round starts with an empty one, so texts from an earlier
        // box cannot pass for this one's.
        QString shown;
        WhenShown([&shown, &c](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            // Joined with bars so that one comparison covers object name, title and text. They are
            // read before the click, while the box is still open.
            shown = box->objectName() + "|" + box->windowTitle() + "|" + box->text();
            box->button(c.Button)->click();
        });
        EXPECT_EQ(prompts.ConfirmOverwrite(u"Overwrite file \"/x/a.txt\" with \"a.txt\""),
                  c.Answer);
        EXPECT_EQ(shown, "archiveOverwriteBox|Confirm|Overwrite file \"/x/a.txt\" with \"a.txt\"");
    }
}

TEST(ArchivePromptDialogs, ClosingTheOverwriteBoxIsItsOwnAnswer) {
    TArchivePromptDialogs prompts;
    // reject() is what Escape does to a dialog. No button is pressed, and the result must differ
    // from No.
    WhenShown([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(prompts.ConfirmOverwrite(u"Overwrite?"), TZFOverwriteAnswer::Closed);
}

TEST(ArchivePromptDialogs, ThePasswordIsTypedHiddenAndKeptAsWindows1252) {
    TArchivePromptDialogs prompts;
    WhenShown([](QWidget* dialog) {
        auto* box = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), "archivePasswordBox");
        EXPECT_EQ(box->windowTitle(), "Password for \"a.txt\"");
        EXPECT_EQ(box->labelText(), "Enter password: ");
        EXPECT_EQ(box->textEchoMode(), QLineEdit::Password);
        // The password passed in is offered as the starting value. Its last letter is the byte F1
        // in Windows-1252 and C3 B1 in UTF-8, the same character U+00F1, so this checks the
        // conversion into the box.
        EXPECT_EQ(box->textValue(), QString::fromUtf8("viejo\xC3\xB1"));
        box->setTextValue(QString::fromUtf8("Sendara\xC3\xB1"));
        box->accept();
    });
    TAnsiString password = "viejo\xF1"_ansi;
    EXPECT_TRUE(prompts.AskPassword(u"Password for \"a.txt\"", u"Enter password: ", password));
    // The way back: the letter typed as U+00F1 must return as the single byte F1, not as UTF-8's
    // two.
    EXPECT_EQ(password, "Sendara\xF1"_ansi);

    // Cancelling must return false and leave the caller's password alone, so the value accepted in
    // the first round is still there.
    WhenShown([](QWidget* dialog) { qobject_cast<QInputDialog*>(dialog)->reject(); });
    EXPECT_FALSE(prompts.AskPassword(u"Password", u"Enter password: ", password));
    EXPECT_EQ(password, "Sendara\xF1"_ansi);
}

TEST(ArchivePromptDialogs, FailureAnswersFollowTheButtons) {
    TArchivePromptDialogs prompts;
    // Each Click serves one box only, so it is armed anew before every question.
    Click(QMessageBox::Retry);
    EXPECT_EQ(prompts.ConfirmFailure(u"Archiver: ... - Native error: 00008", true),
              TZFFailureAnswer::Retry);
    Click(QMessageBox::Ignore);
    EXPECT_EQ(prompts.ConfirmFailure(u"x", true), TZFFailureAnswer::Ignore);
    Click(QMessageBox::Abort);
    EXPECT_EQ(prompts.ConfirmFailure(u"x", true), TZFFailureAnswer::Abort);
    // With false as the second argument the box must leave out Retry, and rejecting it must give
    // Closed rather than Abort or Ignore.
    WhenShown([](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        EXPECT_EQ(box->objectName(), "archiveFailureBox");
        EXPECT_EQ(box->button(QMessageBox::Retry), nullptr); // Abort and Ignore only
        box->reject();
    });
    EXPECT_EQ(prompts.ConfirmFailure(u"File name is too long", false), TZFFailureAnswer::Closed);
}

// Item names reach every question: markup in them is shown as written.
TEST(ArchivePromptDialogs, EveryQuestionShowsItsTextAsPlainText) {
    const QString markup = QStringLiteral("<b>x</b>");
    const std::u16string text = markup.toStdU16String();
    // One entry for each kind of question, so the same check runs on them all. Their answers are
    // ignored, as only the display matters here.
    const std::function<void(TArchivePromptDialogs&)> questions[] = {
        [&](TArchivePromptDialogs& prompts) { prompts.ConfirmOverwrite(text); },
        [&](TArchivePromptDialogs& prompts) {
            TAnsiString password;
            // The markup goes in as the prompt, not the title.
            prompts.AskPassword(u"Password", text, password);
        },
        [&](TArchivePromptDialogs& prompts) { prompts.ConfirmFailure(text, true); },
    };
    TArchivePromptDialogs prompts;
    for (const auto& ask : questions) {
        // Starts as false, so the test passes only if the lambda ran and found the text shown as
        // written.
        bool plain = false;
        WhenShown([&](QWidget* dialog) {
            // Examined before reject(), while the dialog still exists; the result outlives it in
            // plain.
            plain = ShowsAsPlainText(*dialog, markup);
            qobject_cast<QDialog*>(dialog)->reject();
        });
        ask(prompts);
        EXPECT_TRUE(plain);
    }
}

} // namespace
