#pragma once

// The window's taskbar button beside the progress bar (Windows 7 on,
// ITaskbarList3): the bar's part done, in thousandths, while a run moves it,
// none once the bar goes; and a flash of the button when the window needs the
// user (a box, a question, the finished screen) after a run while it is not
// in front. Where the shell gives no taskbar object the button shows nothing
// more.

#include "app/OutsideProgress.h"

#include <windows.h>

#include <shobjidl.h>

#include <functional>
#include <memory>

class TTaskbarProgress {
public:
    // One call on the taskbar object (or FlashWindowEx) and what it answered,
    // for tests that watch the real calls.
    struct TCall {
        enum class TKind { State, Value, Flash } Kind;
        TBPFLAG State = TBPF_NOPROGRESS;
        ULONGLONG Completed = 0;
        ULONGLONG Total = 0;
        HRESULT Result = S_OK;
    };

    explicit TTaskbarProgress(HWND window) : window_(window) {}

    // The bar's range and position: the button shows the part done.
    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
    // The bar has gone: no progress on the button.
    void Clear();
    // The window needs the user: after a run, while it is not in front, its
    // button flashes until it is.
    void AskForAttention();

    // Told of every call made.
    std::function<void(const TCall&)> Observer;

private:
    struct TReleaser {
        void operator()(ITaskbarList3* taskbar) const { taskbar->Release(); }
    };

    ITaskbarList3* Taskbar();
    void Show(std::optional<int> perMille);
    void Report(const TCall& call) const;

    HWND window_;
    std::unique_ptr<ITaskbarList3, TReleaser> taskbar_;
    bool triedTaskbar_ = false;
    TOutsideProgress progress_;
    bool showing_ = false; // the button shows progress
};
