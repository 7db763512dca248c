/*
 * Takes messages off the thread's queue and offers each to the dialog manager before normal
 * dispatch; one it has handled must not be dispatched again.
 */
#include "app/win32/MessagePump.h"

namespace {

void Dispatch(HWND mainWindow, MSG& message) {
    if (mainWindow && IsDialogMessageW(mainWindow, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

} // namespace

void ProcessPendingMessages(HWND mainWindow) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Dispatch(mainWindow, message);
    }
}

int RunMessageLoop(HWND mainWindow) {
    MSG message;
    BOOL result;
    while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        Dispatch(mainWindow, message);
    }
    // GetMessageW returns 0 for WM_QUIT and -1 on failure, when message holds no quit code.
    return result == 0 ? static_cast<int>(message.wParam) : 1;
}
