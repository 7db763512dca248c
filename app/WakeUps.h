#pragma once

// The event wait of a view without a window: the only events are the
// wake-ups of the flow's worker.

#include <chrono>
#include <condition_variable>
#include <mutex>

class TWakeUps {
public:
    void Wait() {
        std::unique_lock lock(mutex_);
        woken_.wait(lock, [this] { return count_ > 0; });
        count_ = 0;
    }
    void WaitAtMost(std::chrono::milliseconds atMost) {
        std::unique_lock lock(mutex_);
        woken_.wait_for(lock, atMost, [this] { return count_ > 0; });
        count_ = 0;
    }
    void Wake() {
        {
            const std::lock_guard lock(mutex_);
            ++count_;
        }
        woken_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    int count_ = 0;
};

// A view (IFlowView, IInstallationView) whose thread has no event loop: it
// has no messages to process, and waits only for the worker's wake-ups.
template <class TView> class TWindowlessThread : public TView {
public:
    void ProcessMessages() override {}
    void WaitForEvents() override { wakeUps_.Wait(); }
    void WaitForEventsAtMost(std::chrono::milliseconds atMost) override {
        wakeUps_.WaitAtMost(atMost);
    }
    void WakeUp() override { wakeUps_.Wake(); }

private:
    TWakeUps wakeUps_;
};
