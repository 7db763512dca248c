#include "app/WindowWorker.h"

#include <atomic>
#include <utility>

TWindowWorker::TWindowWorker(IInstallationView& view)
    : view_(view), windowThread_(std::this_thread::get_id()) {}

void TWindowWorker::Run(const std::function<void()>& work) {
    running_ = true;
    firstError_ = nullptr;
    std::atomic<bool> finished{false};
    {
        const std::jthread worker([&] {
            try {
                work();
            } catch (...) {
                Keep(std::current_exception());
            }
            finished = true;
            view_.WakeUp();
        });
        // The worker may be waiting for a Call: the loop turns until the work
        // has ended, whatever the window's events throw meanwhile.
        while (!finished) {
            try {
                RunPosted();
                if (!finished)
                    view_.WaitForEvents();
            } catch (...) {
                Keep(std::current_exception());
            }
        }
    }
    RunPosted();
    running_ = false;
    if (firstError_)
        std::rethrow_exception(std::exchange(firstError_, nullptr));
}

void TWindowWorker::Post(std::function<void()> task) {
    if (OnWindowThread()) {
        task();
        return;
    }
    bool wasEmpty = false;
    {
        const std::lock_guard lock(mutex_);
        wasEmpty = posted_.empty();
        posted_.push_back(std::move(task));
    }
    // The window's thread runs every task posted before it finds the queue
    // empty: it needs waking only for the first. A download posts a progress
    // event per 32 KiB piece, and a wake-up for each would cost more than the
    // events themselves.
    if (wasEmpty)
        view_.WakeUp();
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
    if (error)
        std::rethrow_exception(error);
}

void TWindowWorker::RunPosted() {
    for (;;) {
        std::function<void()> task;
        {
            const std::lock_guard lock(mutex_);
            if (posted_.empty())
                return;
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        try {
            task();
        } catch (...) {
            Keep(std::current_exception());
        }
    }
}

void TWindowWorker::Keep(std::exception_ptr error) {
    const std::lock_guard lock(mutex_);
    if (!firstError_)
        firstError_ = std::move(error);
}
