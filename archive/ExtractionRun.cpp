// The run over the marked items: events in order, one attempt per item
// (repeated on Retry), failures handed to the failure event.

#include "archive/ItemPaths.h"
#include "archive/OutputClosers.h"
#include "archive/RunState.h"
#include "archive/ZFBaseArchiver.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "platform/CodePages.h"

#include <utility>
#include <vector>

namespace {

// The run's closers stand for the component's while the run lasts; a run
// that one of its handlers starts has closers of its own.
class TClosersLease {
public:
    TClosersLease(TOutputClosers*& home, TOutputClosers& closers)
        : home_(home), outer_(std::exchange(home, &closers)) {}
    ~TClosersLease() { home_ = outer_; }
    TClosersLease(const TClosersLease&) = delete;
    TClosersLease& operator=(const TClosersLease&) = delete;

private:
    TOutputClosers*& home_;
    TOutputClosers* outer_;
};

} // namespace

void TZFBaseArchiver::RunOperation(TZFProcessOperation operation) {
    const TRunScope scope(*this);
    TRunState& run = *run_;
    // Ended after the lease: every close ends before the run does, whatever ends it.
    TOutputClosers closers(run.Closers);
    const TClosersLease lease(run.Closers, closers);
    run.ProcessedCount = 0;
    run.SelectedCount = 0;
    run.KeptCorruptedCount = 0;
    run.CancelRequested = false;
    // Free memory and folders are looked at afresh once per run.
    run.Release();
    const TZFDirArray& directory = DirManager()->Directory;
    for (int i = 0; i < directory.Count(); ++i) {
        run.SelectedCount += directory.ItemAt(i).Selected ? 1 : 0;
    }
    FireOverallProgress(operation, ppStart, 0.0, run.CancelRequested);
    TZFAction action = fxaIgnore;
    if (!run.Stopped()) {
        action = RunOverItems(operation);
        const bool cancelled = run.Stopped();
        FireOverallProgress(operation, ppEnd, 100.0, run.CancelRequested);
        run.CancelRequested = run.CancelRequested || cancelled;
    }
    // A close asked for by a handler ended the run as a cancel would.
    run.CancelRequested = run.Stopped();
    if (run.CancelRequested || action == fxaAbort) {
        UpdateDepth = 0;
    }
    run.Release();
}

const std::u16string& TZFBaseArchiver::WorkingFolder() const {
    return run_->WorkingFolder;
}

int TZFBaseArchiver::ProcessedCount() const {
    return run_->ProcessedCount;
}

int TZFBaseArchiver::SelectedCount() const {
    return run_->SelectedCount;
}

int TZFBaseArchiver::KeptCorruptedCount() const {
    return run_->KeptCorruptedCount;
}

bool TZFBaseArchiver::CancelRequested() const {
    return run_->CancelRequested;
}

bool TZFBaseArchiver::SkipCurrentItem() const {
    return run_->SkipCurrentItem;
}

std::int64_t TZFBaseArchiver::ItemBytesDone() const {
    return run_->ItemBytesDone;
}

std::int64_t TZFBaseArchiver::ItemBytesTotal() const {
    return run_->ItemBytesTotal;
}

TZFAction TZFBaseArchiver::RunOverItems(TZFProcessOperation operation) {
    TZFAction action = fxaIgnore;
    for (int i = 0; i < DirManager()->Directory.Count(); ++i) {
        TDirEntry& item = DirManager()->Directory.ItemAt(i);
        if (!item.Selected) {
            continue;
        }
        item.Operation = operation;
        do {
            action = AttemptItem(i, operation);
        } while (action == fxaRetry && !run_->CloseAsked);
        // Between items: the closes that failed meanwhile are reported here.
        action = ReportFailedCloses(operation, false, action);
        if (action == fxaAbort || run_->Stopped()) {
            break;
        }
    }
    // The run ends when its files are closed, and reported.
    return ReportFailedCloses(operation, true, action);
}

TZFAction TZFBaseArchiver::ReportFailedCloses(TZFProcessOperation operation, bool all,
                                              TZFAction action) {
    for (;;) {
        const std::vector<TClosingFile> failed = run_->Closers->TakeFailed(all);
        if (failed.empty()) {
            return action;
        }
        for (const TClosingFile& file : failed) {
            // Its file is gone already.
            --run_->ProcessedCount;
            if (action == fxaAbort || run_->Stopped() || CancelForFullDisk()) {
                continue;
            }
            const std::u16string name =
                WithBackslashes(DirManager()->Directory.ItemAt(file.Index).ItemName);
            action = ReportFailure(
                name, operation, EZFException(nativeerror::CannotCreateFile, this, {file.Target}));
            while (action == fxaRetry && !run_->CloseAsked) {
                action = AttemptItem(file.Index, operation);
            }
        }
        if (!all) {
            return action;
        }
        // A retried item's close is waited for too.
    }
}

TZFAction TZFBaseArchiver::ReportFailure(const std::u16string& name, TZFProcessOperation operation,
                                         const EZFException& error) {
    TZFAction action = fxaIgnore;
    FireProcessFileFailure(name, operation, error.NativeError(), error.ErrorCode(),
                           codepages::Utf8ToWide(error.what()), action);
    return action;
}

TZFAction TZFBaseArchiver::AttemptItem(int index, TZFProcessOperation operation) {
    TZFAction action = fxaIgnore;
    const std::u16string name = WithBackslashes(DirManager()->Directory.ItemAt(index).ItemName);
    try {
        bool confirm = true;
        FireConfirmProcessFile(name, operation, confirm);
        if (!confirm) {
            return action;
        }
        const std::u16string folder = DestinationFolder();
        FireFileProgress(name, operation, 0.0, ppStart, run_->CancelRequested);
        if (run_->Stopped()) {
            return action;
        }
        ExtractItemToFile(index, name, folder);
        const bool cancelled = run_->Stopped();
        FireFileProgress(name, operation, 100.0, ppEnd, run_->CancelRequested);
        run_->CancelRequested = run_->CancelRequested || cancelled;
        if (run_->Stopped()) {
            return action;
        }
        ++run_->ProcessedCount;
    } catch (const EZFException& error) {
        action = ReportFailure(name, operation, error);
    }
    return action;
}
