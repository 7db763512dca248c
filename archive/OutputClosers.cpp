/*
 * Closes written files on the run's thread, or on helper threads once a close has been slow. One
 * mutex guards the job list and its counters. A job goes from waiting to closing, then leaves the
 * list if the close worked or stays in it as failed. The run's thread later moves failed jobs to
 * failed_, deletes their files and reports them through TakeFailed. No close or removal happens
 * with the mutex held.
 */
#include "archive/OutputClosers.h"

#include "platform/FileSystem.h"
#include "platform/WideCase.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace {

// Names as this file system tells them apart: without case where Windows'
// rules hold.
bool SameName(std::u16string_view a, std::u16string_view b) {
    if (!platform::HasWindowsNameRules()) {
        return a == b;
    }
    return std::ranges::equal(a, b,
                              [](char16_t x, char16_t y) { return widecase::SameChar(x, y); });
}

void Remove(const TClosingFile& closing) {
    try {
        (void)closing.Spot.Folder->RemoveFile(closing.Spot.Name, closing.ReadOnly);
    } catch (const std::exception&) {
        // The file stays, as any file does whose removal fails.
    }
}

} // namespace

// next_ can start from jobs_.end() because jobs_ is declared before it.
TOutputClosers::TOutputClosers(TOutputClosers* outer) : outer_(outer), next_(jobs_.end()) {}

TOutputClosers::~TOutputClosers() {
    std::unique_lock lock(mutex_);
    WaitUntil(lock, [this] { return waiting_ == 0 && closing_ == 0; });
    stopping_ = true;
    // The closers need the mutex to wake and see stopping_, so joining them with it held would
    // deadlock.
    lock.unlock();
    work_.notify_all();
    for (std::thread& closer : closers_) {
        closer.join();
    }
    lock.lock();
    SettleFailed(lock, [](const TJob&) { return true; });
}

bool TOutputClosers::CloseHere(platform::TFileHandle& file) {
    const auto start = std::chrono::steady_clock::now();
    const bool closed = file.Close();
    // Close comes here only while slow_ is false, so the first slow result is never overwritten by
    // a later fast one.
    slow_ = std::chrono::steady_clock::now() - start >= SlowClose;
    return closed;
}

void TOutputClosers::KeepFailed(TClosingFile closing) {
    const std::scoped_lock lock(mutex_);
    // The handle is already closed, so the job enters as failed with an empty one and is never
    // counted in waiting_.
    jobs_.push_back({{}, std::move(closing), handedOver_++, TState::Failed});
    ++failures_;
}

void TOutputClosers::HandOver(platform::TFileHandle file, TClosingFile closing) {
    std::unique_lock lock(mutex_);
    if (waiting_ >= MaxWaiting) {
        WaitUntil(lock, [this] { return waiting_ < MaxWaiting; });
    }
    jobs_.push_back({std::move(file), std::move(closing), handedOver_++, TState::Waiting});
    // With nothing waiting, next_ does not point at the new job and must be set; later jobs are
    // appended behind it and reached by stepping forward.
    if (waiting_++ == 0) {
        next_ = std::prev(jobs_.end());
    }
    if (waiting_ >= WakeBatch) {
        if (idle_ > 0) {
            work_.notify_one();
        } else {
            AddCloserWhenBusy();
        }
    }
}

void TOutputClosers::WaitForName(std::u16string_view name) {
    // The outer closers are asked before this object's mutex is taken, so the two locks are never
    // held together here.
    if (outer_ != nullptr) {
        outer_->WaitForName(name);
    }
    std::unique_lock lock(mutex_);
    if (Pending(name)) {
        WaitUntil(lock, [&] { return !Pending(name); });
    }
    if (failures_ > 0) {
        SettleFailed(lock, [&](const TJob& job) { return SameName(job.Closing.Spot.Name, name); });
    }
}

std::vector<TClosingFile> TOutputClosers::TakeFailed(bool all) {
    std::unique_lock lock(mutex_);
    if (all) {
        WaitUntil(lock, [this] { return waiting_ == 0 && closing_ == 0; });
    }
    if (failures_ > 0) {
        SettleFailed(lock, [](const TJob&) { return true; });
    }
    // failed_ belongs to the run's thread alone and needs no lock.
    lock.unlock();
    std::vector<TClosingFile> taken;
    if (failed_.empty()) {
        return taken;
    }
    // WaitForName may settle job 7 before job 3, so the hand-over order has to be restored.
    failed_.sort([](const TJob& a, const TJob& b) { return a.Sequence < b.Sequence; });
    for (TJob& job : failed_) {
        taken.push_back(std::move(job.Closing));
    }
    failed_.clear();
    return taken;
}

void TOutputClosers::Closer() {
    std::unique_lock lock(mutex_);
    --starting_;
    for (;;) {
        // Waiting files are tested before stopping_, so a closer never quits while one is left.
        if (waiting_ > 0) {
            CloseNext(lock);
            continue;
        }
        if (stopping_) {
            return;
        }
        ++idle_;
        work_.wait(lock, [this] {
            // With 10 files waiting a sleeping closer sleeps on, unless the run is draining.
            return stopping_ || waiting_ >= WakeBatch || (waiting_ > 0 && draining_ > 0);
        });
        --idle_;
    }
}

void TOutputClosers::CloseNext(std::unique_lock<std::mutex>& lock) {
    // next_ moves on before the job can leave the list, which would invalidate it.
    const TJobs::iterator job = next_++;
    --waiting_;
    ++closing_;
    job->State = TState::Closing;
    // Only the handle is taken; the job stays listed, so Pending still finds its name during the
    // close.
    platform::TFileHandle file = std::move(job->File);
    lock.unlock();
    ended_.notify_all(); // room for one more
    const bool closed = file.Close();
    lock.lock();
    --closing_;
    if (closed) {
        TJobs done;
        done.splice(done.end(), jobs_, job);
        lock.unlock();
        done.clear(); // may close the folder it held: not under the lock
        lock.lock();
    } else {
        job->State = TState::Failed;
        ++failures_;
    }
    ended_.notify_all();
}

template <typename TDone>
void TOutputClosers::WaitUntil(std::unique_lock<std::mutex>& lock, TDone done) {
    // Raised under the lock before the wake-up, so that woken closers find their condition true
    // even for a single file.
    ++draining_;
    work_.notify_all();
    while (!done()) {
        AddCloserWhenBusy();
        if (closers_.empty() && waiting_ > 0) {
            CloseNext(lock);
        } else {
            ended_.wait(lock);
        }
    }
    --draining_;
}

void TOutputClosers::AddCloserWhenBusy() {
    // Files wait and every closer is busy: the closes are slow, and one more
    // overlaps them.
    if (waiting_ > 0 && idle_ == 0 && starting_ == 0 && closers_.size() < MaxClosers) {
        StartCloser();
    }
}

void TOutputClosers::StartCloser() {
    try {
        closers_.emplace_back([this] { Closer(); });
        // The caller holds the mutex, so the new thread cannot lower this count before it is
        // raised.
        ++starting_;
    } catch (const std::system_error&) {
        // No thread to be had: the run's thread closes the files when it waits.
    }
}

bool TOutputClosers::Pending(std::u16string_view name) const {
    return std::ranges::any_of(jobs_, [&](const TJob& job) {
        return job.State != TState::Failed && SameName(job.Closing.Spot.Name, name);
    });
}

template <typename TKeep>
void TOutputClosers::SettleFailed(std::unique_lock<std::mutex>& lock, TKeep keep) {
    TJobs settled;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        // The iterator steps on first, because a spliced node belongs to the other list.
        const auto job = it++;
        if (job->State == TState::Failed && keep(*job)) {
            settled.splice(settled.end(), jobs_, job);
            --failures_;
        }
    }
    if (settled.empty()) {
        return;
    }
    // The jobs are out of the shared list by now, so closers can go on while the files are
    // deleted.
    lock.unlock();
    for (const TJob& job : settled) {
        Remove(job.Closing);
    }
    lock.lock();
    failed_.splice(failed_.end(), settled);
}
