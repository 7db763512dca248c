/*
 * Centres a window by its outer size on the monitor it lies on, or leaves it in place if that
 * monitor cannot be read.
 */
#include "app/win32/Centring.h"

#include <algorithm>

void CentreOnWorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        return;
    }
    RECT outer;
    GetWindowRect(window, &outer);
    const RECT& area = monitor.rcWork;
    const int left = area.left + (area.right - area.left - (outer.right - outer.left)) / 2;
    const int top = area.top + (area.bottom - area.top - (outer.bottom - outer.top)) / 2;
    // A window 1200 high in a work area from 0 to 1040 gets top -80, which max raises to 0.
    SetWindowPos(window, nullptr, std::max<int>(left, area.left), std::max<int>(top, area.top), 0,
                 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
