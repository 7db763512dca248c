#include "platform/SessionEnd.h"

#include <atomic>
#include <thread>
#include <windows.h>

namespace platform {

// A hidden top-level window on a thread of its own: message-only windows are
// not told of the session's end.
struct TSessionEndWatch::TState {
    std::function<void()> OnEnd;
    std::atomic<bool> Ended{false};
    std::atomic<HWND> Window{nullptr};
    HANDLE Ready = nullptr;
    // Set as the watch goes: the program has stopped and may end.
    HANDLE Done = nullptr;
    std::thread Pump;

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* state = reinterpret_cast<TState*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        switch (message) {
        case WM_QUERYENDSESSION:
            return TRUE; // the session may end: the program stops as it is asked
        case WM_ENDSESSION:
            if (wParam != FALSE && state != nullptr && !state->Ended.exchange(true)) {
                if (state->OnEnd) {
                    state->OnEnd();
                }
                // The session ends this process once the answer is given:
                // the program has a few seconds to stop and say so.
                ::WaitForSingleObject(state->Done, 4000);
            }
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
        }
    }
};

TSessionEndWatch::TSessionEndWatch(std::function<void()> onEnd)
    : state_(std::make_unique<TState>()) {
    state_->OnEnd = std::move(onEnd);
    state_->Ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    state_->Done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    state_->Pump = std::thread([state = state_.get()] {
        const HINSTANCE instance = ::GetModuleHandleW(nullptr);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &TState::Procedure;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = L"ActualizarSendaraSessionEnd";
        ::RegisterClassW(&windowClass);
        const HWND window = ::CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP, 0, 0, 0,
                                              0, nullptr, nullptr, instance, nullptr);
        if (window != nullptr) {
            ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
        }
        state->Window = window;
        ::SetEvent(state->Ready);
        if (window == nullptr) {
            return;
        }
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            ::DispatchMessageW(&message);
        }
        ::DestroyWindow(window);
    });
    ::WaitForSingleObject(state_->Ready, 5000);
}

TSessionEndWatch::~TSessionEndWatch() {
    ::SetEvent(state_->Done);
    if (const HWND window = state_->Window; window != nullptr) {
        ::PostMessageW(window, WM_QUIT, 0, 0);
    }
    state_->Pump.join();
    ::CloseHandle(state_->Ready);
    ::CloseHandle(state_->Done);
}

bool TSessionEndWatch::Ended() const {
    return state_->Ended;
}

} // namespace platform
