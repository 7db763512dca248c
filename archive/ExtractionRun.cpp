// The run over the marked items: events in order, one attempt per item
// (repeated on Retry), failures handed to the failure event.

#include "archive/ItemPaths.h"
#include "archive/OutputClosers.h"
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
    // Ended after the lease: every close ends before the run does, whatever ends it.
    TOutputClosers closers(closers_);
    const TClosersLease lease(closers_, closers);
    ProcessedCount = 0;
    SelectedCount = 0;
    KeptCorruptedCount = 0;
    CancelRequested = false;
    // Free memory and folders are looked at afresh once per run.
    ReleaseRunState();
    const TZFDirArray& directory = DirManager()->Directory;
    for (int i = 0; i < directory.Count(); ++i) {
        SelectedCount += directory.ItemAt(i).Selected ? 1 : 0;
    }
    FireOverallProgress(operation, ppStart, 0.0, CancelRequested);
    TZFAction action = fxaIgnore;
    if (!RunStopped()) {
        action = RunOverItems(operation);
        const bool cancelled = RunStopped();
        FireOverallProgress(operation, ppEnd, 100.0, CancelRequested);
        CancelRequested = CancelRequested || cancelled;
    }
    // A close asked for by a handler ended the run as a cancel would.
    CancelRequested = RunStopped();
    if (CancelRequested || action == fxaAbort) {
        UpdateDepth = 0;
    }
    ReleaseRunState();
}

void TZFBaseArchiver::ReleaseRunState() {
    workspace_.reset();
    outputFolders_.Clear();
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
        } while (action == fxaRetry && !closeAsked_);
        // Between items: the closes that failed meanwhile are reported here.
        action = ReportFailedCloses(operation, false, action);
        if (action == fxaAbort || RunStopped()) {
            break;
        }
    }
    // The run ends when its files are closed, and reported.
    return ReportFailedCloses(operation, true, action);
}

TZFAction TZFBaseArchiver::ReportFailedCloses(TZFProcessOperation operation, bool all,
                                              TZFAction action) {
    for (;;) {
        const std::vector<TClosingFile> failed = closers_->TakeFailed(all);
        if (failed.empty()) {
            return action;
        }
        for (const TClosingFile& file : failed) {
            // Its file is gone already.
            --ProcessedCount;
            if (action == fxaAbort || RunStopped() || CancelForFullDisk()) {
                continue;
            }
            const std::u16string name =
                WithBackslashes(DirManager()->Directory.ItemAt(file.Index).ItemName);
            action = ReportFailure(
                name, operation, EZFException(nativeerror::CannotCreateFile, this, {file.Target}));
            while (action == fxaRetry && !closeAsked_) {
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
        FireFileProgress(name, operation, 0.0, ppStart, CancelRequested);
        if (RunStopped()) {
            return action;
        }
        ExtractItemToFile(index, name, folder);
        const bool cancelled = RunStopped();
        FireFileProgress(name, operation, 100.0, ppEnd, CancelRequested);
        CancelRequested = CancelRequested || cancelled;
        if (RunStopped()) {
            return action;
        }
        ++ProcessedCount;
    } catch (const EZFException& error) {
        action = ReportFailure(name, operation, error);
    }
    return action;
}
