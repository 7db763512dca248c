#pragma once

// Looks at the window each time the running handler lets messages through
// (while a step waits on the flow's worker), so a test can note the middle of
// a download or an extraction without any timing of its own: on a timer, and
// after every message sent to a window of the thread (a progress bar's new
// position among them), since a short extraction may end before a timer's
// turn comes.

#include <windows.h>

#include <functional>

class TRunWatcher {
public:
    explicit TRunWatcher(std::function<void()> look);
    ~TRunWatcher();
    TRunWatcher(const TRunWatcher&) = delete;
    TRunWatcher& operator=(const TRunWatcher&) = delete;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD);
    static LRESULT CALLBACK Returned(int code, WPARAM wParam, LPARAM lParam);

    std::function<void()> look_;
    UINT_PTR timer_;
    HHOOK hook_;
};
