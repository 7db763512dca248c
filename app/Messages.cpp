#include "app/Messages.h"

#include "app/WidgetText.h"
#include "platform/QStringAnsi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <exception>
#include <utility>

namespace {

void ShowBox(const TShownMessage& message) {
    const auto icon =
        message.Kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon;
    // No parent: the box is centred on the screen and modal for the application.
    QMessageBox box(icon, message.Caption, WithLineBreaks(message.Text), QMessageBox::Ok);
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
    const std::string text = WithFullStop(utf8);
    Show(TMessageKind::Error, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string WithFullStop(std::string_view text) {
    std::string result(text);
    // In UTF-8 the last byte of a character beyond ASCII is above 127, so
    // testing the last byte decides as the character's code would.
    if (!result.empty() && static_cast<unsigned char>(result.back()) > '.') {
        result += '.';
    }
    return result;
}

void RunGuarded(const std::function<void()>& handler) {
    try {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowErrorBox(error.what());
        } catch (...) {
            ShowErrorBox({});
        }
    } catch (...) {
        // The error box itself failed (out of memory): nothing is left to tell.
    }
}
