// A lookup that may block for ever, bounded by a time limit and ended by the
// caller's step: the answer when it comes in time, none when the limit
// passes, and the step's exception at once.

#include "service/BoundedLookup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A lookup held until the test lets it go, as a system call that waits for
// a server that never answers; its helper thread then ends.
class THeldLookup {
public:
    ~THeldLookup() { *released_ = true; }
    std::function<std::string()> Lookup() {
        return [released = released_] {
            while (!*released) {
                std::this_thread::sleep_for(5ms);
            }
            return std::string("late");
        };
    }

private:
    std::shared_ptr<std::atomic<bool>> released_ = std::make_shared<std::atomic<bool>>(false);
};

TEST(BoundedLookup, AnAnswerInTimeIsTaken) {
    int steps = 0;
    const auto answer = LookUpWithin<std::string>(
        std::chrono::minutes(1), [&] { ++steps; }, [] { return std::string("proxy:3128"); });
    EXPECT_EQ(answer, "proxy:3128");
}

TEST(BoundedLookup, ALookupThatNeverAnswersEndsAtTheLimitWithTheStepRunMeanwhile) {
    THeldLookup held;
    int steps = 0;
    const auto started = std::chrono::steady_clock::now();
    const auto answer = LookUpWithin<std::string>(
        300ms, [&] { ++steps; }, held.Lookup());
    EXPECT_EQ(answer, std::nullopt);
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
    EXPECT_GT(steps, 1) << "the window was pumped while the lookup waited";
}

TEST(BoundedLookup, AStepThatThrowsEndsTheWaitAtOnce) {
    THeldLookup held;
    int steps = 0;
    EXPECT_THROW(LookUpWithin<std::string>(
                     std::chrono::hours(1),
                     [&] {
                         if (++steps == 3) {
                             throw std::runtime_error("closing");
                         }
                     },
                     held.Lookup()),
                 std::runtime_error);
    EXPECT_EQ(steps, 3);
}

TEST(BoundedLookup, WhatTheLookupThrowsReachesTheCaller) {
    EXPECT_THROW(LookUpWithin<int>(std::chrono::minutes(1), {},
                                   []() -> int { throw std::invalid_argument("no"); }),
                 std::invalid_argument);
}

} // namespace
