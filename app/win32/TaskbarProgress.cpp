#include "app/win32/TaskbarProgress.h"

#include <algorithm>

// Made on first use, on the window's thread, whose COM apartment the program
// holds; where it cannot be made (no shell, no COM), nothing is shown.
ITaskbarList3* TTaskbarProgress::Taskbar() {
    if (!triedTaskbar_) {
        triedTaskbar_ = true;
        ITaskbarList3* taskbar = nullptr;
        if (SUCCEEDED(CoCreateInstance(__uuidof(TaskbarList), nullptr, CLSCTX_INPROC_SERVER,
                                       __uuidof(ITaskbarList3),
                                       reinterpret_cast<void**>(&taskbar))) &&
            taskbar) {
            taskbar_.reset(taskbar);
            if (FAILED(taskbar->HrInit())) {
                taskbar_.reset();
            }
        }
    }
    return taskbar_.get();
}

void TTaskbarProgress::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(maximum, minimum);
    ShowProgress();
}

void TTaskbarProgress::SetPosition(int position) {
    position_ = position;
    ShowProgress();
}

void TTaskbarProgress::ShowProgress() {
    ITaskbarList3* taskbar = Taskbar();
    if (!taskbar) {
        return;
    }
    if (!showing_) {
        showing_ = true;
        ran_ = true;
        Report({.Kind = TCall::TKind::State,
                .State = TBPF_NORMAL,
                .Result = taskbar->SetProgressState(window_, TBPF_NORMAL)});
    }
    // Told again when the part done has moved by a thousandth at least: the
    // bar moves on every batch of the run's events.
    const auto total = static_cast<ULONGLONG>(maximum_ - minimum_);
    const auto done = static_cast<ULONGLONG>(std::clamp(position_, minimum_, maximum_) - minimum_);
    const int perMille = total > 0 ? static_cast<int>(done * 1000 / total) : 0;
    if (perMille == shownPerMille_) {
        return;
    }
    shownPerMille_ = perMille;
    Report({.Kind = TCall::TKind::Value,
            .Completed = done,
            .Total = total,
            .Result = taskbar->SetProgressValue(window_, done, total)});
}

void TTaskbarProgress::Clear() {
    if (!showing_) {
        return;
    }
    showing_ = false;
    shownPerMille_ = -1;
    if (ITaskbarList3* taskbar = Taskbar()) {
        Report({.Kind = TCall::TKind::State,
                .State = TBPF_NOPROGRESS,
                .Result = taskbar->SetProgressState(window_, TBPF_NOPROGRESS)});
    }
}

void TTaskbarProgress::AskForAttention() {
    if (!ran_ || GetForegroundWindow() == window_) {
        return;
    }
    ran_ = false;
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = window_;
    flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
    Report({.Kind = TCall::TKind::Flash});
}

void TTaskbarProgress::Report(const TCall& call) const {
    if (Observer) {
        Observer(call);
    }
}
