#include "app/win32/MessageBoxes.h"

#include "app/win32/ControlText.h"

#include <windows.h>

#include <utility>

namespace {

std::wstring Utf8ToWide(std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(
        static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

void ShowBox(const TShownMessage& message) {
    // Task-modal without an owner: centred on the screen, the window disabled
    // until "OK".
    constexpr UINT Style = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
    const std::string text = WithCrLf(message.Text);
    if (message.Kind == TMessageKind::Error) {
        MessageBoxW(nullptr, Utf8ToWide(text).c_str(), Utf8ToWide(message.Caption).c_str(),
                    Style | MB_ICONERROR);
    } else {
        MessageBoxA(nullptr, text.c_str(), message.Caption.c_str(), Style);
    }
}

TMessageHandler& CurrentHandler() {
    static TMessageHandler handler = ShowBox;
    return handler;
}

void Show(TMessageKind kind, std::string text) {
    const TMessageHandler handler = CurrentHandler(); // a copy: it may replace itself
    handler(TShownMessage{kind, std::move(text), ApplicationTitle()});
}

} // namespace

ScopedMessageHandler::ScopedMessageHandler(TMessageHandler handler)
    : previous_(std::exchange(CurrentHandler(), std::move(handler))) {}

ScopedMessageHandler::~ScopedMessageHandler() {
    CurrentHandler() = std::move(previous_);
}

std::string ApplicationTitle() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string_view name(path, length);
    if (const size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

void ShowMessage(std::string_view ansi) {
    Show(TMessageKind::Message, std::string(ansi));
}

void ShowErrorBox(std::string_view utf8) {
    Show(TMessageKind::Error, std::string(utf8));
}
