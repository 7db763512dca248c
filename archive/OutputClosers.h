#pragma once

// The output files of one run, closed off the run's thread. Closing a file
// just written can take long: a virus scanner reads it inside the close
// (Windows Defender does, in CloseHandle), and closing each file in turn
// would hold every next item for that scan. So the run hands each finished
// file over and goes on, and a few closer threads close them. Where closes
// are fast (no scanner) a thread would only cost: the run closes its files
// itself until one close has been slow, and hands them over from then on.
// What a close decides still counts: a failed close comes back to the run
// (TakeFailed), which reports its item on its own thread. The closers close
// handles and touch nothing else; the run's thread removes a file whose
// close failed.

#include "archive/OutputFolders.h"
#include "platform/FileHandle.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A file handed over: what the run needs to finish its item when the close fails.
struct TClosingFile {
    int Index = 0;         // the item written
    TOutputSpot Spot;      // where the file lies, its folder held open
    std::u16string Target; // its path, for the item's failure message
    bool ReadOnly = false; // made read-only: its attributes go before it does
};

class TOutputClosers {
public:
    // outer: the closers of a run under way on this thread (a run started
    // by one of its handlers has closers of its own), whose pending files
    // this one waits for too.
    explicit TOutputClosers(TOutputClosers* outer = nullptr);
    // Waits for every close, then removes the files whose close failed and
    // that no one took.
    ~TOutputClosers();
    TOutputClosers(const TOutputClosers&) = delete;
    TOutputClosers& operator=(const TOutputClosers&) = delete;

    // Closes a written file, its times and attributes set, or hands it over
    // to be closed; waits while MaxWaiting files wait for a closer already.
    // describe() tells what the file is, asked only when that is kept: most
    // files close here and well.
    template <typename TDescribe> void Close(platform::TFileHandle file, TDescribe describe) {
        if (!slow_) {
            if (!CloseHere(file)) {
                KeepFailed(describe());
            }
            return;
        }
        HandOver(std::move(file), describe());
    }

    // Waits until no file named name (in this file system's comparison) is
    // waiting or being closed, in any folder: the same file reached by
    // another path has the same name. A file so waited for whose close
    // failed is removed at once, before anything else is made at its name;
    // TakeFailed still reports it.
    void WaitForName(std::u16string_view name);

    // The files whose close failed since the last call, removed, in the
    // order they were handed over; with all, after every close has ended.
    std::vector<TClosingFile> TakeFailed(bool all);

private:
    // A close that takes this long sends every later file to the closers: a
    // file just written closes in microseconds where nothing scans it.
    static constexpr std::chrono::microseconds SlowClose{500};
    // Closes blocked by a scanner overlap up to this many at a time, which a
    // four-core machine carries; a fast close needs one closer, so closers
    // are started only as the files wait.
    static constexpr std::size_t MaxClosers = 8;
    // A sleeping closer is woken once this many files wait (or when the run
    // waits for them), so that a fast close costs no wake-up per file: a
    // wake-up costs about as much as making a small file.
    static constexpr std::size_t WakeBatch = 64;
    // The run waits beyond this: open files stay few (descriptors are limited).
    static constexpr std::size_t MaxWaiting = 128;

    enum class TState { Waiting, Closing, Failed };

    struct TJob {
        platform::TFileHandle File;
        TClosingFile Closing;
        std::uint64_t Sequence = 0;
        TState State = TState::Waiting;
    };
    using TJobs = std::list<TJob>;

    // Closes the file on the run's thread, timing the close; false when it failed.
    bool CloseHere(platform::TFileHandle& file);
    void KeepFailed(TClosingFile closing);
    void HandOver(platform::TFileHandle file, TClosingFile closing);
    void Closer();
    // Closes the first waiting file, the lock held on entry and on return.
    void CloseNext(std::unique_lock<std::mutex>& lock);
    // Until done() holds, with every waiting file taken at once; the run's
    // thread closes them itself when no closer could be started.
    template <typename TDone> void WaitUntil(std::unique_lock<std::mutex>& lock, TDone done);
    void AddCloserWhenBusy();
    void StartCloser();
    bool Pending(std::u16string_view name) const;
    // Moves the failed files for which keep() holds to failed_, and removes them.
    template <typename TKeep> void SettleFailed(std::unique_lock<std::mutex>& lock, TKeep keep);

    TOutputClosers* outer_;
    bool slow_ = false; // a close has been slow: the closers close from now on
    std::mutex mutex_;
    std::condition_variable work_;  // closers wait for files
    std::condition_variable ended_; // the run waits for closes to end
    TJobs jobs_;                    // handed over, in order: waiting, being closed or failed
    TJobs::iterator next_;          // the first waiting one, when waiting_ > 0
    std::size_t waiting_ = 0;       // not yet taken by a closer
    std::size_t closing_ = 0;       // being closed
    std::size_t failures_ = 0;      // failed, not yet settled
    std::size_t idle_ = 0;          // closers asleep
    std::size_t starting_ = 0;      // closers started that have not yet run
    std::size_t draining_ = 0;      // the run waits: every waiting file is taken at once
    bool stopping_ = false;
    std::uint64_t handedOver_ = 0;
    std::vector<std::thread> closers_;
    TJobs failed_; // the run's own: removed, not yet reported
};
