#pragma once

// The end of the user's session while a program without a window runs: on
// Windows the session's end (WM_QUERYENDSESSION and WM_ENDSESSION, which
// only a top-level window is sent: a hidden one on a thread of its own
// receives them); on Linux SIGHUP, which the terminal or the session sends
// as it goes. While a TSessionEndWatch lives, such an end is noted instead
// of ending the process, and onEnd is called (from another thread), so that
// the program can stop, say so and exit with the status of its own choosing.
// On Windows the session waits for the program a few seconds at most.

#include <functional>
#include <memory>

namespace platform {

class TSessionEndWatch {
public:
    explicit TSessionEndWatch(std::function<void()> onEnd);
    // Lets the session end go on.
    ~TSessionEndWatch();
    TSessionEndWatch(const TSessionEndWatch&) = delete;
    TSessionEndWatch& operator=(const TSessionEndWatch&) = delete;

    bool Ended() const;

private:
    struct TState; // SessionEndLinux.cpp, SessionEndWindows.cpp
    std::unique_ptr<TState> state_;
};

} // namespace platform
