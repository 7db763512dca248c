#pragma once

// What an extraction keeps while it runs: its counters and flags, the current
// item's progress, decoding's buffers, the output folders held open and the
// closers of the run under way. Only the archive's own files see inside it;
// the component shows the counters and flags read-only. The component holds
// one, so a run that one of its handlers starts shares the counters with the
// run around it, as the two always did; the closers and the workspace are
// lent to the run or item that uses them.

#include "archive/DecodeWorkspace.h"
#include "archive/OutputFolders.h"

#include <cstdint>
#include <memory>
#include <string>

class TOutputClosers;

struct TRunState {
    int ProcessedCount = 0;
    int SelectedCount = 0;
    // Items of the last run that failed their checks and were kept because
    // ExtractCorruptedFiles is on: the run itself reports nothing for them.
    int KeptCorruptedCount = 0;
    bool CancelRequested = false; // the Cancel flag handed to every progress event
    bool SkipCurrentItem = false;
    std::int64_t ItemBytesDone = 0;
    std::int64_t ItemBytesTotal = 0;
    std::u16string WorkingFolder; // taken at the first run that needs it
    // Decoding's buffers and streams, kept from item to item of a run. The
    // item being decoded holds them; one decoded meanwhile (a run that a
    // progress handler starts) finds none here and makes its own.
    std::unique_ptr<TDecodeWorkspace> Workspace;
    // The output folders of the run, held open from item to item, so an
    // item's folders are made and looked at once, not again for every item
    // below them.
    TOutputFolders OutputFolders;
    // The closers of the run under way, whose files they close; null outside a run.
    TOutputClosers* Closers = nullptr;
    // The runs (and items decoded on their own) under way, so that a close
    // asked for meanwhile waits for the last of them.
    int Depth = 0;
    bool CloseAsked = false; // a close waits for the runs under way

    // True when the run is to end: cancelled, or the archive closed by a handler.
    bool Stopped() const { return CancelRequested || CloseAsked; }
    // Frees decoding's buffers and forgets the folders made.
    void Release() {
        Workspace.reset();
        OutputFolders.Clear();
    }
};
