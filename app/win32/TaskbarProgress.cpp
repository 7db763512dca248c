/*
 * Progress goes in through progress_, which answers each range or position change with thousandths
 * or with nothing. Show turns an answer into calls on the shell's taskbar object, and Clear takes
 * the display back. showing_ remembers that the normal state was set, so both touch the state only
 * when it changes. The results of these calls go to Report and are not acted on here.
 */
#include "app/win32/TaskbarProgress.h"

// Made on first use, on the window's thread, whose COM apartment the program
// holds; where it cannot be made (no shell, no COM), nothing is shown.
ITaskbarList3* TTaskbarProgress::Taskbar() {
    // Set before the attempt, so a failure is remembered and not repeated at every move of the
    // bar.
    if (!triedTaskbar_) {
        triedTaskbar_ = true;
        ITaskbarList3* taskbar = nullptr;
        if (SUCCEEDED(CoCreateInstance(__uuidof(TaskbarList), nullptr, CLSCTX_INPROC_SERVER,
                                       __uuidof(ITaskbarList3),
                                       reinterpret_cast<void**>(&taskbar))) &&
            taskbar) {
            taskbar_.reset(taskbar);
            // HrInit has to succeed before the object's other methods may be used. Otherwise it is
            // released here, and later calls get null.
            if (FAILED(taskbar->HrInit())) {
                taskbar_.reset();
            }
        }
    }
    return taskbar_.get();
}

void TTaskbarProgress::SetRange(int minimum, int maximum) {
    Show(progress_.SetRange(minimum, maximum));
}

void TTaskbarProgress::SetPosition(int position) {
    Show(progress_.SetPosition(position));
}

void TTaskbarProgress::Show(std::optional<int> perMille) {
    ITaskbarList3* taskbar = perMille ? Taskbar() : nullptr;
    if (!taskbar) {
        return;
    }
    // The state is sent once, ahead of the first value; later moves send the value alone, so 250
    // thousandths go out as 250 of 1000.
    if (!showing_) {
        showing_ = true;
        Report({.Kind = TCall::TKind::State,
                .State = TBPF_NORMAL,
                .Result = taskbar->SetProgressState(window_, TBPF_NORMAL)});
    }
    const auto done = static_cast<ULONGLONG>(*perMille);
    Report({.Kind = TCall::TKind::Value,
            .Completed = done,
            .Total = 1000,
            .Result = taskbar->SetProgressValue(window_, done, 1000)});
}

void TTaskbarProgress::Clear() {
    progress_.Clear();
    if (!showing_) {
        return;
    }
    showing_ = false;
    if (ITaskbarList3* taskbar = Taskbar()) {
        Report({.Kind = TCall::TKind::State,
                .State = TBPF_NOPROGRESS,
                .Result = taskbar->SetProgressState(window_, TBPF_NOPROGRESS)});
    }
}

void TTaskbarProgress::AskForAttention() {
    // With the window in front, TakeAttention is not called at all.
    if (GetForegroundWindow() == window_ || !progress_.TakeAttention()) {
        return;
    }
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = window_;
    flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
    // FlashWindowEx returns the window's earlier state, not success or failure, so Result keeps
    // its default.
    Report({.Kind = TCall::TKind::Flash});
}

void TTaskbarProgress::Report(const TCall& call) const {
    if (Observer) {
        Observer(call);
    }
}
