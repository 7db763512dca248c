#pragma once

// Looks at the window each time the running handler lets messages through
// (while a step waits on the flow's worker), so a test can note
// the middle of a download or an extraction without any timing of its own.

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

    std::function<void()> look_;
    UINT_PTR timer_;
};
