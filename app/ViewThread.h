#pragma once

// The thread that drives the installation flow, as the flow's worker waits on
// it (app/WindowWorker.h): a window's event loop, or a plain wait for a view
// without a window.

#include <chrono>

class IViewThread {
public:
    // Processes the thread's pending events until none is left.
    virtual void ProcessMessages() = 0;
    // Processes the thread's events, first waiting for one when none is
    // pending; returns early when WakeUp is called meanwhile.
    virtual void WaitForEvents() = 0;
    // The same, but waits no longer than atMost for an event.
    virtual void WaitForEventsAtMost(std::chrono::milliseconds atMost) = 0;
    // Makes a waiting WaitForEvents return. Safe from any thread: a worker
    // calls it when it has something for the view's thread.
    virtual void WakeUp() = 0;

protected:
    ~IViewThread() = default;
};
