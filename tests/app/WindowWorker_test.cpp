// The worker's way back to the window's thread, without a window: the
// recording view waits for the worker's wake-ups as a window waits for its
// events.
#include "app/WindowWorker.h"
#include "support/RecordingView.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

class WindowWorkerTest : public ::testing::Test {
protected:
    RecordingView view_;
    TWindowWorker worker_{view_};
    const std::thread::id windowThread_ = std::this_thread::get_id();
};

TEST_F(WindowWorkerTest, PostedAndCalledTasksRunOnTheWindowThreadInOrder) {
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread::id workThread;
    worker_.Run([&] {
        workThread = std::this_thread::get_id();
        for (int i = 0; i < 100; ++i) {
            auto task = [&ran, &threads, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            };
            if (i % 10 == 9) {
                worker_.Call(task);
            } else {
                worker_.Post(task);
            }
        }
    });
    EXPECT_NE(workThread, windowThread_);
    ASSERT_EQ(ran.size(), 100u) << "every posted task ran before Run returned";
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ran[i], i);
        EXPECT_EQ(threads[i], windowThread_);
    }
}

TEST_F(WindowWorkerTest, ACallGivesTheWorkerTheAnswerOrTheException) {
    int answer = 0;
    std::string error;
    worker_.Run([&] {
        worker_.Call([&] { answer = 42; });
        try {
            worker_.Call([] { throw std::runtime_error("no dialog"); });
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
    });
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(error, "no dialog");
}

TEST_F(WindowWorkerTest, AnExceptionLeavingTheWorkIsRethrownOnTheWindowThread) {
    bool postedRan = false;
    EXPECT_THROW(worker_.Run([&] {
        worker_.Post([&] { postedRan = true; });
        throw std::runtime_error("inflate failed");
    }),
                 std::runtime_error);
    EXPECT_TRUE(postedRan) << "what the work posted before still ran";
    EXPECT_FALSE(worker_.Running());
    int after = 0;
    worker_.Run([&] { worker_.Post([&] { ++after; }); });
    EXPECT_EQ(after, 1) << "the worker runs again after a failure";
}

TEST_F(WindowWorkerTest, OnTheWindowThreadTasksRunAtOnce) {
    int ran = 0;
    worker_.Post([&] { ++ran; });
    worker_.Call([&] { ++ran; });
    EXPECT_EQ(ran, 2);
}

} // namespace
