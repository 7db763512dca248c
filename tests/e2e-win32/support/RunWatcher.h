#pragma once

// Looking at the window while a handler runs, so a test can note the middle of
// a download or an extraction without any timing of its own.

#include <windows.h>

#include <functional>

// Looks at the window each time the running handler lets messages through
// (while a step waits on the flow's worker).
class TRunWatcher {
public:
    explicit TRunWatcher(std::function<void()> look);
    ~TRunWatcher();
    TRunWatcher(const TRunWatcher&) = delete;
    TRunWatcher& operator=(const TRunWatcher&) = delete;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD);

    std::function<void()> look_;
    UINT_PTR timer_;
};

// Looks at the window each time the run moves its progress bar, from within
// the move: every position the run gives the bar is seen, the download's and
// the extraction's alike, however fast they come (a TRunWatcher's timer comes
// only when the queue is empty, which on a busy machine may be after the
// extraction's last position).
class TBarWatcher {
public:
    TBarWatcher(HWND bar, std::function<void()> look);
    ~TBarWatcher();
    TBarWatcher(const TBarWatcher&) = delete;
    TBarWatcher& operator=(const TBarWatcher&) = delete;

private:
    static LRESULT CALLBACK BarProcedure(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);

    HWND bar_;
    std::function<void()> look_;
    WNDPROC previous_;
};
