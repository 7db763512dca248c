// The worker's way back to the window's thread, without a window: the
// recording view waits for the worker's wake-ups as a window waits for its
// events.
#include "app/WindowThreadPrompts.h"
#include "app/WindowWorker.h"
#include "support/RecordingView.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <system_error>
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

TEST_F(WindowWorkerTest, ItIsRunningWhileItsThreadRuns) {
    bool runningOnWindowThread = false;
    worker_.Run([&] { worker_.Call([&] { runningOnWindowThread = worker_.Running(); }); });
    EXPECT_TRUE(runningOnWindowThread);
    EXPECT_FALSE(worker_.Running());
}

// A thread that cannot start: Run says so, nothing ran, and the worker does
// not count as running, so the next click is not ignored.
TEST(WindowWorkerStartTest, AThreadThatCannotStartLeavesTheWorkerIdle) {
    RecordingView view;
    int starts = 0;
    TWindowWorker worker(view, [&starts](std::function<void()> body) -> std::thread {
        if (++starts == 1) {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return std::thread(std::move(body));
    });
    bool ran = false;
    EXPECT_THROW(worker.Run([&] { ran = true; }), std::system_error);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(worker.Running());
    worker.Run([&] { ran = true; });
    EXPECT_TRUE(ran) << "the next run starts its thread";
}

// The window's own dialogs, counting the questions that reach them.
class CountingPrompts final : public IZFPrompts {
public:
    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string&) override {
        ++Asked;
        return TZFOverwriteAnswer::Yes;
    }
    bool AskPassword(const std::u16string&, const std::u16string&, TAnsiString&) override {
        ++Asked;
        return true;
    }
    TZFFailureAnswer ConfirmFailure(const std::u16string&, bool) override {
        ++Asked;
        return TZFFailureAnswer::Retry;
    }
    int Asked = 0;
};

// Once the window is closing, no question reaches a box: overwrite and
// failure questions are answered "closed", a password request is cancelled.
// Also a question that the worker asked before the close and that reached the
// window's thread after it.
TEST_F(WindowWorkerTest, QuestionsAfterTheCloseAreAnsweredClosedWithoutABox) {
    CountingPrompts dialogs;
    std::atomic<bool> closing{false};
    TWindowThreadPrompts prompts(dialogs, worker_, [&closing] { return closing.load(); });
    struct TAnswers {
        TZFOverwriteAnswer Overwrite = TZFOverwriteAnswer::Yes;
        bool Password = true;
        TZFFailureAnswer Failure = TZFFailureAnswer::Retry;
    };
    const auto ask = [&prompts] {
        TAnswers answers;
        TAnsiString password;
        answers.Overwrite = prompts.ConfirmOverwrite(u"Overwrite?");
        answers.Password =
            prompts.AskPassword(u"Password for a.txt", u"Enter password: ", password);
        answers.Failure = prompts.ConfirmFailure(u"failed", true);
        return answers;
    };
    TAnswers open;
    worker_.Run([&] { open = ask(); });
    EXPECT_EQ(dialogs.Asked, 3) << "an open window asks";
    EXPECT_EQ(open.Failure, TZFFailureAnswer::Retry);
    for (const bool closedBeforeAsking : {true, false}) {
        dialogs.Asked = 0;
        closing = closedBeforeAsking;
        TAnswers closed;
        worker_.Run([&] {
            // Runs on the window's thread before the questions' own tasks.
            worker_.Post([&closing] { closing = true; });
            closed = ask();
        });
        EXPECT_EQ(dialogs.Asked, 0);
        EXPECT_EQ(closed.Overwrite, TZFOverwriteAnswer::Closed);
        EXPECT_FALSE(closed.Password);
        EXPECT_EQ(closed.Failure, TZFFailureAnswer::Closed);
    }
}

} // namespace
