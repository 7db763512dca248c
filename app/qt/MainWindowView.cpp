// The window as its handlers' view: each request of the handlers on the
// widget it names.
#include "app/qt/MainWindow.h"

#include "app/MessageBoxes.h"
#include "app/qt/QStringAnsi.h"
#include "app/qt/WidgetText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

void TForm1::SetCaption(TControl control, TAnsiStringView text) {
    QWidget* widget = ControlOf(control);
    if (widget == this) {
        setWindowTitle(CaptionText(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        ::SetCaption(label, text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        ::SetCaption(button, text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(AnsiToQString(text));
    }
}

TAnsiString TForm1::EditText(TControl edit) const {
    const auto* line = qobject_cast<const QLineEdit*>(ControlOf(edit));
    return line ? QStringToAnsi(line->text()) : TAnsiString();
}

void TForm1::SetVisible(TControl control, bool visible) {
    shown_[IndexOf(control)] = visible;
    ShowUncovered();
    FocusScreensControl();
    // The bar goes when the run has ended: so does its progress on the
    // launcher, and the window asks for the user.
    if (control == TControl::ProgressBar1 && !visible) {
        Launcher.Clear();
        Launcher.AskForAttention();
    }
}

void TForm1::SetBold(TControl control) {
    bold_[IndexOf(control)] = true;
    QWidget* widget = ControlOf(control);
    QFont bold = widget->font();
    bold.setBold(true);
    widget->setFont(bold);
}

// A bar whose minimum and maximum are both 0 would show Qt's busy animation;
// the bar stays empty instead, as a bar without a known total should.
void TForm1::SetBarRange(int minimum, int maximum) {
    ProgressBar1->setRange(minimum, maximum > minimum ? maximum : minimum + 1);
    Launcher.SetRange(minimum, maximum);
}

void TForm1::SetBarPosition(int position) {
    ProgressBar1->setValue(position);
    Launcher.SetPosition(position);
}

void TForm1::ShowMessage(TAnsiStringView text) {
    Launcher.AskForAttention();
    ::ShowMessage(text);
}

void TForm1::ShowErrorBox(std::string_view utf8) {
    Launcher.AskForAttention();
    ::ShowErrorBox(utf8);
}

void TForm1::SetHourglass(bool on) {
    if (on) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
}

void TForm1::ProcessMessages() {
    QCoreApplication::processEvents();
}

void TForm1::WaitForEvents() {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A timer's event ends the wait at the latest.
void TForm1::WaitForEventsAtMost(std::chrono::milliseconds atMost) {
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    limit.start(atMost);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// An empty queued call is an event like any other: a waiting loop serves it
// and returns.
void TForm1::WakeUp() {
    QMetaObject::invokeMethod(
        this, [] {}, Qt::QueuedConnection);
}

void TForm1::CloseWindow() {
    close();
}

// The program ends once the running handler has returned: closing the only
// window ends the event loop.
void TForm1::Terminate() {
    close();
    QCoreApplication::quit();
}

void TForm1::OnHandlerRan(std::string_view name) {
    emit HandlerRan(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

TZFOverwriteAnswer TForm1::ConfirmOverwrite(const std::u16string& text) {
    Launcher.AskForAttention();
    return ArchivePrompts.ConfirmOverwrite(text);
}

bool TForm1::AskPassword(const std::u16string& caption, const std::u16string& prompt,
                         TAnsiString& password) {
    Launcher.AskForAttention();
    return ArchivePrompts.AskPassword(caption, prompt, password);
}

TZFFailureAnswer TForm1::ConfirmFailure(const std::u16string& text, bool withRetry) {
    Launcher.AskForAttention();
    return ArchivePrompts.ConfirmFailure(text, withRetry);
}
