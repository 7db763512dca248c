// The run over the marked items: events in order, one attempt per item
// (repeated on Retry), failures handed to the failure event.

#include "archive/ItemPaths.h"
#include "archive/ItemPrefetch.h"
#include "archive/ZFBaseArchiver.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZFFileStream.h"
#include "platform/CodePages.h"

#include <algorithm>
#include <mutex>

namespace {

// One run at a time in the process, shared by every component; the thread
// that holds it may enter again (a progress handler that pumps events).
std::recursive_mutex& RunLock() {
    static std::recursive_mutex lock;
    return lock;
}

} // namespace

void TZFBaseArchiver::RunOperation(TZFProcessOperation operation) {
    const std::lock_guard lock(RunLock());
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
    if (!CancelRequested) {
        action = RunOverItems(operation);
        const bool cancelled = CancelRequested;
        FireOverallProgress(operation, ppEnd, 100.0, CancelRequested);
        CancelRequested = CancelRequested || cancelled;
    }
    if (CancelRequested || action == fxaAbort) {
        UpdateDepth = 0;
    }
    ReleaseRunState();
}

void TZFBaseArchiver::ReleaseRunState() {
    // A handler may start a run while an item decodes: its buffers stay.
    if (!workspaceBusy_) {
        workspace_.Release();
    }
    foldersMade_.clear();
}

// The next marked item after index whose data the run decodes (directory
// entries only make folders), or -1.
int TZFBaseArchiver::NextDecoded(int index) const {
    const TZFDirArray& directory = DirManager()->Directory;
    for (int i = index + 1; i < directory.Count(); ++i) {
        const TDirEntry& item = directory.ItemAt(i);
        if (item.Selected && !item.IsDirectory() &&
            (item.ItemName.empty() || item.ItemName.back() != u'/')) {
            return i;
        }
    }
    return -1;
}

void TZFBaseArchiver::PrefetchAfter(int index) {
    auto* file = dynamic_cast<TZFFileStream*>(ArchiveStream());
    // A run that a handler starts while an item decodes leaves the workspace
    // to that item; spanned archives are read through their volumes.
    if (file == nullptr || workspaceBusy_ || SpanningMode() != smNone) {
        return;
    }
    workspace_.StartPrefetch(*file);
    TItemPrefetch* prefetch = workspace_.Prefetch();
    const int next = NextDecoded(index);
    if (prefetch == nullptr || next < 0) {
        return;
    }
    // Only an item that the run is about to reach: one that it passes by
    // (refused, left in place) costs at most one decode beside one written.
    const TDirEntry& item = DirManager()->Directory.ItemAt(next);
    const TItemDataInfo info = DataInfoOf(item);
    if (TItemPrefetch::Suits(info)) {
        prefetch->Request(item.EffectiveLocalHeaderOffset(), info, DirManager()->DirectoryStart,
                          workspace_.FreeMemory());
    }
}

void TZFBaseArchiver::SetHelperThreadStarter(TThreadStarter start) {
    workspace_.SetThreadStarter(std::move(start));
}

std::uint64_t TZFBaseArchiver::ItemsDecodedAhead() const {
    return workspace_.ItemsDecodedAhead();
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
        } while (action == fxaRetry);
        if (action == fxaAbort || CancelRequested) {
            break;
        }
    }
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
        if (CancelRequested) {
            return action;
        }
        ExtractItemToFile(index, name, folder);
        const bool cancelled = CancelRequested;
        FireFileProgress(name, operation, 100.0, ppEnd, CancelRequested);
        CancelRequested = CancelRequested || cancelled;
        if (CancelRequested) {
            return action;
        }
        ++ProcessedCount;
    } catch (const EZFException& error) {
        FireProcessFileFailure(name, operation, error.NativeError(), error.ErrorCode(),
                               codepages::Utf8ToWide(error.what()), action);
    }
    return action;
}
