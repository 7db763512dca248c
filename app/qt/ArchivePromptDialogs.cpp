#include "app/qt/ArchivePromptDialogs.h"

#include "platform/CodePages.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace {

// The caption of the toolkit's confirmation boxes.
const QString ConfirmCaption = QStringLiteral("Confirm");

QString FromWide(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

QMessageBox::StandardButton AskQuestion(QWidget* parent, const char* objectName,
                                        const std::u16string& text,
                                        QMessageBox::StandardButtons buttons) {
    QMessageBox box(QMessageBox::Question, ConfirmCaption, FromWide(text), buttons, parent);
    box.setObjectName(QString::fromLatin1(objectName));
    // Item names come from the archive: never rich text.
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::NoButton); // closing the box is its own answer
    const int answer = box.exec();
    // The result of exec counts only if a button was really clicked; otherwise NoButton falls into
    // the callers' default branch.
    return box.clickedButton() ? static_cast<QMessageBox::StandardButton>(answer)
                               : QMessageBox::NoButton;
}

} // namespace

// The parent is kept in a QPointer, which reads as null once that widget is destroyed; later boxes
// then open without a parent.
TArchivePromptDialogs::TArchivePromptDialogs(QWidget* parent) : parent_(parent) {}

TZFOverwriteAnswer TArchivePromptDialogs::ConfirmOverwrite(const std::u16string& text) {
    switch (AskQuestion(parent_, OverwriteBoxName, text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll |
                            QMessageBox::YesToAll)) {
    case QMessageBox::Yes:
        return TZFOverwriteAnswer::Yes;
    case QMessageBox::No:
        return TZFOverwriteAnswer::No;
    case QMessageBox::NoToAll:
        return TZFOverwriteAnswer::NoToAll;
    case QMessageBox::YesToAll:
        return TZFOverwriteAnswer::YesToAll;
    default:
        return TZFOverwriteAnswer::Closed;
    }
}

bool TArchivePromptDialogs::AskPassword(const std::u16string& caption, const std::u16string& prompt,
                                        TAnsiString& password) {
    QInputDialog box(parent_);
    box.setObjectName(QString::fromLatin1(PasswordBoxName));
    box.setWindowTitle(FromWide(caption));
    box.setLabelText(FromWide(prompt));
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
    box.setTextEchoMode(QLineEdit::Password);
    box.setTextValue(FromWide(codepages::AnsiToWide(password)));
    if (box.exec() != QDialog::Accepted) {
        return false;
    }
    password = codepages::WideToAnsi(box.textValue().toStdU16String());
    return true;
}

TZFFailureAnswer TArchivePromptDialogs::ConfirmFailure(const std::u16string& text, bool withRetry) {
    QMessageBox::StandardButtons buttons = QMessageBox::Abort | QMessageBox::Ignore;
    if (withRetry) {
        buttons |= QMessageBox::Retry;
    }
    switch (AskQuestion(parent_, FailureBoxName, text, buttons)) {
    case QMessageBox::Abort:
        return TZFFailureAnswer::Abort;
    case QMessageBox::Retry:
        return TZFFailureAnswer::Retry;
    case QMessageBox::Ignore:
        return TZFFailureAnswer::Ignore;
    default:
        return TZFFailureAnswer::Closed;
    }
}
