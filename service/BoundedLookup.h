#pragma once

// A lookup that can block for a long time inside a system call with no time
// limit of its own (the system's proxy discovery: a configuration script
// whose server takes the connection and never answers), made bounded and
// abortable whichever thread asks: it runs on a helper thread, and the
// caller waits for its answer at most a time limit, calling its step every
// 10 ms meanwhile (the window's pump, which throws once the program is
// closing). When the limit passes, or the step throws, the caller goes on
// and the helper finishes on its own, detached: it owns all that it uses.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

// The lookup's answer; none when the limit passed first (or no helper thread
// could be had). Rethrows what the lookup threw, and what step throws.
template <typename T>
std::optional<T> LookUpWithin(std::chrono::milliseconds limit, const std::function<void()>& step,
                              std::function<T()> lookup) {
    // The helper writes the answer, then sets Finished; the caller reads
    // the answer only once it has seen Finished set.
    struct TShared {
        std::atomic<bool> Finished{false};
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
            shared->Answer = std::move(answer);
            shared->Error = error;
            shared->Finished.store(true, std::memory_order_release);
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    // The answer is looked at in steps, as the caller's pump runs: a lookup
    // that is worth a thread of its own takes far longer than one step.
    constexpr auto StepEvery = std::chrono::milliseconds(10);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (shared->Finished.load(std::memory_order_acquire)) {
            if (shared->Error) {
                std::rethrow_exception(shared->Error);
            }
            return std::move(shared->Answer);
        }
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return std::nullopt;
        }
        if (step) {
            step();
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, StepEvery));
    }
}
