#pragma once

// What a window's own handlers call beyond the window itself: the flow's
// handlers (app/FormHandlers.h) once the program has put the window and its
// flow together; nothing in tests that drive the window alone.

#include <functional>

struct TWindowHandlers {
    std::function<void()> FormCreate;
    std::function<void()> ButComprarClick;
    std::function<void()> BotControlClick;
    std::function<void()> BitBtn1Click;
    // The window is closing: what is waiting stops.
    std::function<void()> WindowClosing;
};

// Runs one of them when it is attached.
inline void RunAttached(const std::function<void()>& handler) {
    if (handler) {
        handler();
    }
}
