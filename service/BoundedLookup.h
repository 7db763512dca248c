#pragma once

// A lookup that can block for a long time inside a system call with no time
// limit of its own (the system's proxy discovery: a configuration script
// whose server takes the connection and never answers), made bounded and
// abortable whichever thread asks: it runs on a helper thread, and the
// caller waits for its answer at most a time limit, calling its step between
// waits of at most 20 ms (the window's pump, which throws once the program
// is closing). When the limit passes, or the step throws, the caller goes on
// and the helper finishes on its own, detached: it owns all that it uses.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

// The lookup's answer; none when the limit passed first (or no helper thread
// could be had). Rethrows what the lookup threw, and what step throws.
template <typename T>
std::optional<T> LookUpWithin(std::chrono::milliseconds limit, const std::function<void()>& step,
                              std::function<T()> lookup) {
    struct TShared {
        std::mutex Mutex;
        std::condition_variable Done;
        bool Finished = false;
        std::optional<T> Answer;
        std::exception_ptr Error;
    };
    const auto shared = std::make_shared<TShared>();
    try {
        std::thread([shared, lookup = std::move(lookup)] {
            std::optional<T> answer;
            std::exception_ptr error;
            try {
                answer.emplace(lookup());
            } catch (...) {
                error = std::current_exception();
            }
            const std::lock_guard lock(shared->Mutex);
            shared->Answer = std::move(answer);
            shared->Error = error;
            shared->Finished = true;
            shared->Done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    constexpr auto StepEvery = std::chrono::milliseconds(20);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        {
            std::unique_lock lock(shared->Mutex);
            const auto left = deadline - std::chrono::steady_clock::now();
            const auto wait = std::clamp<std::chrono::steady_clock::duration>(
                left, std::chrono::steady_clock::duration::zero(), StepEvery);
            if (shared->Done.wait_for(lock, wait, [&] { return shared->Finished; })) {
                if (shared->Error) {
                    std::rethrow_exception(shared->Error);
                }
                return std::move(shared->Answer);
            }
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        if (step) {
            step();
        }
    }
}
