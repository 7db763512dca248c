/*
 * Turns a message or an error text into one record with kind, text and caption, and passes it to
 * the handler currently installed. That handler sits in a single static slot, which starts as the
 * Windows message box and which a scoped object swaps out and later restores. The kind decides how
 * the text is converted to wide characters, so it must match the encoding of the text.
 */
#include "app/win32/MessageBoxes.h"

#include "app/win32/ControlText.h"
#include "platform/Win32Text.h"

#include <windows.h>

#include <utility>

namespace {} // namespace

void ShowMessageBox(const TShownMessage& message) {
    // Null when no window of this thread has the focus; nothing is restored then.
    const HWND focused = GetFocus();
    // Task-modal without an owner: centred on the screen, the window disabled
    // until "OK".
    constexpr UINT Style = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
    const std::string text = WithCrLf(message.Text);
    if (message.Kind == TMessageKind::Error) {
        MessageBoxW(nullptr, platform::WideFromUtf8(text).c_str(),
                    platform::WideFromAnsi(message.Caption).c_str(), Style | MB_ICONERROR);
    } else {
        MessageBoxW(nullptr, platform::WideFromAnsi(text).c_str(),
                    platform::WideFromAnsi(message.Caption).c_str(), Style);
    }
    // Disabling the windows for the box took the focus away from them.
    if (focused && IsWindow(focused) && IsWindowVisible(focused) && IsWindowEnabled(focused)) {
        // Activation works on top-level windows, hence the climb to the root. The focus is set
        // last because activating a window can move it.
        SetActiveWindow(GetAncestor(focused, GA_ROOT));
        SetFocus(focused);
    }
}

namespace {

TMessageHandler& CurrentHandler() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation. The reference lets ScopedMessageHandler replace the content.
    static TMessageHandler handler = ShowMessageBox;
    return handler;
}

void Show(TMessageKind kind, std::string text) {
    const TMessageHandler handler = CurrentHandler(); // a copy: it may replace itself
    handler(TShownMessage{kind, std::move(text), ApplicationTitle()});
}

} // namespace

// Nested objects must end in reverse order of creation, or an older handler comes back too early.
ScopedMessageHandler::ScopedMessageHandler(TMessageHandler handler)
    : previous_(std::exchange(CurrentHandler(), std::move(handler))) {}

ScopedMessageHandler::~ScopedMessageHandler() {
    CurrentHandler() = std::move(previous_);
}

std::string ApplicationTitle() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // Only the last dot is cut: "C:\Apps\Setup.v2.exe" gives "Setup.v2". If the call fails, length
    // is 0 and the title is empty.
    std::wstring_view name(path, length);
    if (const size_t slash = name.find_last_of(L"\\/"); slash != std::wstring_view::npos) {
        name.remove_prefix(slash + 1);
    }
    if (const size_t dot = name.rfind(L'.'); dot != std::wstring_view::npos) {
        name = name.substr(0, dot);
    }
    return codepages::WideToAnsi(platform::FromWide(name));
}

void ShowMessage(std::string_view ansi) {
    Show(TMessageKind::Message, std::string(ansi));
}

void ShowErrorBox(std::string_view utf8) {
    Show(TMessageKind::Error, std::string(utf8));
}
