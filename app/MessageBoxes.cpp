#include "app/MessageBoxes.h"

#include "platform/CodePages.h"

#include <utility>

namespace {

TMessageHandler& CurrentHandler() {
    static TMessageHandler handler = ShowMessageBox;
    return handler;
}

void Show(TMessageKind kind, std::string utf8) {
    const TMessageHandler handler = CurrentHandler(); // a copy: it may replace itself
    handler(TShownMessage{kind, std::move(utf8), ApplicationTitle()});
}

} // namespace

ScopedMessageHandler::ScopedMessageHandler(TMessageHandler handler)
    : previous_(std::exchange(CurrentHandler(), std::move(handler))) {}

ScopedMessageHandler::~ScopedMessageHandler() {
    CurrentHandler() = std::move(previous_);
}

void ShowMessage(TAnsiStringView text) {
    Show(TMessageKind::Message, codepages::AnsiToUtf8(text));
}

void ShowErrorBox(std::string_view utf8) {
    Show(TMessageKind::Error, std::string(utf8));
}

void RunGuarded(const std::function<void()>& handler) {
    RunGuarded(handler, ShowErrorBox);
}
