/*
 * Turns SIGHUP into a callback on another thread. The handler sets a flag, which a watcher thread
 * polls about every 20 ms, calling OnEnd at most once per watch. The flag and the signal's
 * disposition are process-wide, so watches must live one at a time.
 */
#include "platform/SessionEnd.h"

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace platform {

namespace {

volatile std::sig_atomic_t hungUp = 0;

void Note(int) {
    hungUp = 1;
}

} // namespace

// The handler only notes the signal; a thread of the watch passes it on.
struct TSessionEndWatch::TState {
    std::function<void()> OnEnd;
    struct sigaction Saved {};
    std::mutex Mutex;
    std::condition_variable Stopping;
    bool Stop = false;
    std::atomic<bool> Ended{false};
    std::thread Watcher;
};

TSessionEndWatch::TSessionEndWatch(std::function<void()> onEnd)
    : state_(std::make_unique<TState>()) {
    state_->OnEnd = std::move(onEnd);
    // Cleared before the handler goes in, so that a hang-up noted for an earlier watch is not
    // taken for this one's.
    hungUp = 0;
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    sigaction(SIGHUP, &action, &state_->Saved);
    state_->Watcher = std::thread([state = state_.get()] {
        std::unique_lock lock(state->Mutex);
        while (!state->Stop) {
            // OnEnd runs with Mutex held, so the destructor waits for it to return.
            if (hungUp != 0 && !state->Ended.exchange(true) && state->OnEnd) {
                state->OnEnd();
            }
            state->Stopping.wait_for(lock, std::chrono::milliseconds(20));
        }
    });
}

TSessionEndWatch::~TSessionEndWatch() {
    {
        const std::lock_guard lock(state_->Mutex);
        state_->Stop = true;
    }
    state_->Stopping.notify_one();
    state_->Watcher.join();
    sigaction(SIGHUP, &state_->Saved, nullptr);
}

bool TSessionEndWatch::Ended() const {
    // Reading the flag too makes this true without waiting for the watcher's next poll.
    return state_->Ended || hungUp != 0;
}

} // namespace platform
