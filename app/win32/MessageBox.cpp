// The Win32 window's box for every message, and the program's title. No
// owner, so the box is centred on the screen, and task-modal, so the window
// waits while it is open. Its text is always plain: a message box interprets
// no markup and no "&".
#include "app/MessageBoxes.h"
#include "app/win32/ControlText.h"
#include "platform/WideTextWindows.h"

#include <windows.h>

void ShowMessageBox(const TShownMessage& message) {
    const HWND focused = GetFocus();
    // Task-modal without an owner: centred on the screen, the window disabled
    // until "OK".
    UINT style = MB_OK | MB_TASKMODAL | MB_SETFOREGROUND;
    if (message.Kind == TMessageKind::Error) {
        style |= MB_ICONERROR;
    }
    MessageBoxW(nullptr, platform::WideFromUtf8(WithCrLf(message.Text)).c_str(),
                platform::WideFromUtf8(message.Caption).c_str(), style);
    // Disabling the windows for the box took the focus away from them; an
    // ownerless box leaves the activation to the system.
    if (focused && IsWindow(focused) && IsWindowVisible(focused) && IsWindowEnabled(focused)) {
        SetActiveWindow(GetAncestor(focused, GA_ROOT));
        SetFocus(focused);
    }
}

std::string ApplicationTitle() {
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring_view name(path, length);
    if (const size_t slash = name.find_last_of(L"\\/"); slash != std::wstring_view::npos) {
        name.remove_prefix(slash + 1);
    }
    if (const size_t dot = name.rfind(L'.'); dot != std::wstring_view::npos) {
        name = name.substr(0, dot);
    }
    return codepages::WideToUtf8(platform::FromWide(name));
}
