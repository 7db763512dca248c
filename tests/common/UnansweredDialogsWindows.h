#pragma once

// Windows only. A box that no test answers (a message box, the archive
// component's questions, any dialog) would wait for a person until CTest's
// limit. While this object lives, a thread of its own looks at the program's
// windows: a dialog still shown after the limit fails the running test with
// its caption, text and buttons, and is then ended through its Cancel, Abort,
// No or OK button, so that the call that showed it returns and the program
// goes on. Tests that expect a box answer it within milliseconds; the limit
// leaves room for a busy machine. The tests' main() (TestMainWindows.cpp)
// keeps one for the whole run.

#include "platform/KernelHandleWindows.h"

#include <chrono>
#include <string>
#include <thread>
#include <windows.h>

namespace ziptest {

class TUnansweredDialogWatch {
public:
    static constexpr std::chrono::seconds DefaultLimit{10};

    explicit TUnansweredDialogWatch(std::chrono::milliseconds limit = DefaultLimit);
    ~TUnansweredDialogWatch();
    TUnansweredDialogWatch(const TUnansweredDialogWatch&) = delete;
    TUnansweredDialogWatch& operator=(const TUnansweredDialogWatch&) = delete;

    // What a person would read on the box, in UTF-8: its caption, its texts
    // and its buttons.
    static std::string Describe(HWND box);

private:
    void Run();

    std::chrono::milliseconds limit_;
    platform::TWin32Handle stop_;
    std::thread thread_;
};

} // namespace ziptest
