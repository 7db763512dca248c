#include "app/WindowWorker.h"

#include <atomic>
#include <utility>

TWindowWorker::TWindowWorker(IViewThread& view, TThreadStarter start)
    : view_(view), start_(std::move(start)), windowThread_(std::this_thread::get_id()) {}

namespace {

// Joins the worker's thread however Run is left.
struct TJoined {
    std::thread Thread;
    ~TJoined() {
        if (Thread.joinable()) {
            Thread.join();
        }
    }
};

} // namespace

void TWindowWorker::Run(const std::function<void()>& work) {
    firstError_ = nullptr;
    std::atomic<bool> finished{false};
    {
        // Running only once the thread runs: a thread that cannot start
        // leaves the worker ready for the next click.
        const TJoined worker{start_([&] {
            try {
                work();
            } catch (...) {
                Keep(std::current_exception());
            }
            finished = true;
            view_.WakeUp();
        })};
        running_ = true;
        // The worker may be waiting for a Call: the loop turns until the work
        // has ended, whatever the window's events throw meanwhile.
        while (!finished) {
            try {
                if (RunPosted()) {
                    // More will come while the work runs: the tasks posted
                    // in the next few milliseconds run together, on one
                    // wake-up and one repaint, instead of one by one.
                    view_.WaitForEventsAtMost(BatchSpacing);
                } else if (Sleep() && !finished) {
                    view_.WaitForEvents();
                }
            } catch (...) {
                Keep(std::current_exception());
            }
        }
    }
    RunPosted();
    running_ = false;
    if (firstError_) {
        std::rethrow_exception(std::exchange(firstError_, nullptr));
    }
}

void TWindowWorker::Post(std::function<void()> task) {
    if (OnWindowThread()) {
        task();
        return;
    }
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
        wake = std::exchange(sleeping_, false);
    }
    // A window's thread that is not asleep runs the task within the batch
    // spacing without being woken. A download posts a progress event per
    // 32 KiB piece, and a wake-up for each would cost more than the events
    // themselves.
    if (wake) {
        view_.WakeUp();
    }
}

void TWindowWorker::Call(const std::function<void()>& task) {
    if (OnWindowThread()) {
        task();
        return;
    }
    std::exception_ptr error;
    bool done = false;
    Post([&] {
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(mutex_);
        done = true;
        answered_.notify_all();
    });
    std::unique_lock lock(mutex_);
    answered_.wait(lock, [&] { return done; });
    lock.unlock();
    if (error) {
        std::rethrow_exception(error);
    }
}

bool TWindowWorker::RunPosted() {
    bool ran = false;
    for (;;) {
        std::function<void()> task;
        {
            const std::lock_guard lock(mutex_);
            if (posted_.empty()) {
                return ran;
            }
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        ran = true;
        try {
            task();
        } catch (...) {
            Keep(std::current_exception());
        }
    }
}

bool TWindowWorker::Sleep() {
    const std::lock_guard lock(mutex_);
    sleeping_ = posted_.empty();
    return sleeping_;
}

void TWindowWorker::Keep(std::exception_ptr error) {
    const std::lock_guard lock(mutex_);
    if (!firstError_) {
        firstError_ = std::move(error);
    }
}
