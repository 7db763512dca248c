#include "app/qt/Messages.h"

#include "app/qt/QStringAnsi.h"
#include "app/qt/WidgetText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <utility>

namespace {

void ShowBox(const TShownMessage& message) {
    const auto icon =
        message.Kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    // No parent: the box is centred on the screen and modal for the application.
    QMessageBox box(icon, message.Caption, WithLineBreaks(message.Text), QMessageBox::Ok);
    // Item names and the service's texts reach these boxes: never rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

TMessageHandler& CurrentHandler() {
    static TMessageHandler handler = ShowBox;
    return handler;
}

void Show(TMessageKind kind, QString text) {
    const TMessageHandler handler = CurrentHandler(); // a copy: it may replace itself
    handler(TShownMessage{kind, std::move(text), ApplicationTitle()});
}

} // namespace

ScopedMessageHandler::ScopedMessageHandler(TMessageHandler handler)
    : previous_(std::exchange(CurrentHandler(), std::move(handler))) {}

ScopedMessageHandler::~ScopedMessageHandler() {
    CurrentHandler() = std::move(previous_);
}

QString ApplicationTitle() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void ShowMessage(std::string_view ansi) {
    Show(TMessageKind::Message, AnsiToQString(ansi));
}

void ShowErrorBox(std::string_view utf8) {
    Show(TMessageKind::Error, QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void RunGuarded(const std::function<void()>& handler) {
    RunGuarded(handler, ShowErrorBox);
}
