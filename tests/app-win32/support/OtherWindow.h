#pragma once

// A top-level window of "another program", for tests of what the window does
// when it is not active or not in front.

#include <windows.h>

class TOtherWindow {
public:
    TOtherWindow()
        : window_(CreateWindowExW(0, L"STATIC", L"another program", WS_POPUP | WS_VISIBLE, 0, 0,
                                  100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr)) {
    }
    ~TOtherWindow() { DestroyWindow(window_); }
    TOtherWindow(const TOtherWindow&) = delete;
    TOtherWindow& operator=(const TOtherWindow&) = delete;
    HWND Handle() const { return window_; }

private:
    HWND window_;
};
