#pragma once

// The one way the flow waits without freezing the window: work that would
// hold it (every request to the service, inflating a large item, deleting a
// large file) runs on a worker thread while the window's thread keeps
// turning its event loop. What the work has for the window (a bar position, a
// question for the user) goes back to the window's thread through Post or
// Call and runs there in the order it was given.
//
//   TWindowWorker worker(view); // made on the window's thread (IViewThread)
//   worker.Run([&] { Archiver.ExtractFiles(); });

#include "app/ViewThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// How a thread starts: tests hand in a starter of their own. One that cannot
// start a thread throws std::system_error.
using TThreadStarter = std::function<std::thread(std::function<void()>)>;

// Starts a plain std::thread.
inline std::thread StartThread(std::function<void()> body) {
    return std::thread(std::move(body));
}

class TWindowWorker {
public:
    // The thread that makes the worker is the window's thread. start starts
    // the worker's thread (tests hand in their own).
    explicit TWindowWorker(IViewThread& view, TThreadStarter start = StartThread);
    TWindowWorker(const TWindowWorker&) = delete;
    TWindowWorker& operator=(const TWindowWorker&) = delete;

    // From the window's thread: runs work on a worker thread and turns the
    // window's event loop until the work has ended and all it posted has run.
    // An exception that leaves work is rethrown here, after the join; a
    // thread that cannot start is std::system_error, and nothing ran.
    void Run(const std::function<void()>& work);
    // True while Run waits for work whose thread runs.
    bool Running() const { return running_; }

    // Runs task on the window's thread without waiting for it. Called on the
    // window's thread itself, it runs task at once.
    void Post(std::function<void()> task);
    // Runs task on the window's thread and waits for it; an exception that
    // leaves task is rethrown to the caller. From a worker, only while Run
    // waits.
    void Call(const std::function<void()>& task);

private:
    bool OnWindowThread() const { return std::this_thread::get_id() == windowThread_; }
    // How long the window's thread lets posted tasks gather once it has run
    // some: short beside a screen's refresh, long beside a task.
    static constexpr std::chrono::milliseconds BatchSpacing{4};

    // The window's thread runs what was posted, keeping the first exception;
    // false when there was nothing.
    bool RunPosted();
    // Marks the window's thread as about to wait until woken, unless a task
    // came meanwhile; true when it may wait.
    bool Sleep();
    void Keep(std::exception_ptr error);

    IViewThread& view_;
    const TThreadStarter start_;
    const std::thread::id windowThread_;
    std::mutex mutex_;
    std::condition_variable answered_;
    std::deque<std::function<void()>> posted_;
    std::exception_ptr firstError_;
    // The window's thread waits until woken: the next Post wakes it.
    bool sleeping_ = false;
    bool running_ = false;
};
