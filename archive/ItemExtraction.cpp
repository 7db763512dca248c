// Decoding one item of the open archive into a stream, with the run's
// progress, password and disk-full events around it.

#include "archive/ItemDecoder.h"
#include "archive/ItemPaths.h"
#include "archive/RunState.h"
#include "archive/ZFBaseArchiver.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"

#include <algorithm>

namespace {

double Percent(double part, double whole) {
    return whole > 0 ? part / whole * 100.0 : 0.0;
}

// The component's side of decoding one item: its events and run state.
class TDecodeHost final : public IItemDecodeHost {
public:
    TDecodeHost(TZFBaseArchiver& archiver, TRunState& run, const TDirEntry& item,
                TStream& destination)
        : archiver_(archiver), run_(run), item_(item), name_(WithBackslashes(item.ItemName)),
          destination_(destination) {}

    bool ReportProgress(std::int64_t done, std::int64_t total) override {
        run_.ItemBytesDone = done;
        run_.ItemBytesTotal = total;
        const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0;
        archiver_.FireFileProgress(name_, item_.Operation, share * 100.0, ppProcess,
                                   run_.CancelRequested);
        if (run_.Stopped()) {
            return false;
        }
        archiver_.FireOverallProgress(item_.Operation, ppProcess,
                                      Percent(share + run_.ProcessedCount, run_.SelectedCount),
                                      run_.CancelRequested);
        return !run_.Stopped();
    }

    TAnsiString InitialPassword() override { return archiver_.Password; }

    bool AskPassword(TAnsiString& password) override {
        bool skip = false;
        archiver_.FirePassword(std::u16string(item_.ItemName), password, skip);
        // A handler that closed the archive gets no more questions.
        return !skip && !run_.Stopped();
    }

    // A short write raises the disk-full event: cancel ends the item and the
    // run, anything else writes the same bytes again.
    bool WriteDecoded(std::span<const std::uint8_t> bytes) override {
        const auto count = static_cast<std::int64_t>(bytes.size());
        for (;;) {
            const std::int64_t start = destination_.Position();
            if (destination_.Write(bytes.data(), count) == count) {
                return true;
            }
            if (archiver_.CancelForFullDisk()) {
                return false;
            }
            destination_.Seek(start, TSeekOrigin::soBeginning);
        }
    }

private:
    TZFBaseArchiver& archiver_;
    TRunState& run_;
    const TDirEntry& item_;
    std::u16string name_;
    TStream& destination_;
};

// The run's workspace goes to the item being decoded and comes back after
// it. An item decoded meanwhile, by a run that a progress handler starts,
// finds none and makes its own, so the first item's zlib stream and buffers
// stay as they were; the item's reads name their own offsets, so its place in
// the archive stays too.
class TWorkspaceLease {
public:
    explicit TWorkspaceLease(std::unique_ptr<TDecodeWorkspace>& home)
        : home_(home), held_(home ? std::move(home) : std::make_unique<TDecodeWorkspace>()) {}
    ~TWorkspaceLease() { home_ = std::move(held_); }
    TWorkspaceLease(const TWorkspaceLease&) = delete;
    TWorkspaceLease& operator=(const TWorkspaceLease&) = delete;

    TDecodeWorkspace& Workspace() { return *held_; }

private:
    std::unique_ptr<TDecodeWorkspace>& home_;
    std::unique_ptr<TDecodeWorkspace> held_;
};

} // namespace

bool TZFBaseArchiver::CancelForFullDisk() {
    bool cancel = false;
    try {
        FireDiskFull(0, FileName, cancel);
    } catch (...) {
        // The handler's own failure does not change the answer.
    }
    if (cancel) {
        run_->CancelRequested = true;
    }
    return cancel;
}

void TZFBaseArchiver::ExtractItemToStream(int index, TStream& destination) {
    const TZFDirArray& directory = DirManager()->Directory;
    if (index < 0 || index >= directory.Count()) {
        throw EZFException(nativeerror::ItemIndexOutOfBounds, this);
    }
    const TDirEntry& item = directory.ItemAt(index);
    const TRunScope scope(*this);
    TWorkspaceLease lease(run_->Workspace);
    ArchiveStream()->Seek(item.EffectiveLocalHeaderOffset(), TSeekOrigin::soBeginning);
    const bool verified = DecodeItemData(*ArchiveStream(), destination, item, lease.Workspace());
    if (verified || run_->Stopped() || run_->SkipCurrentItem) {
        return;
    }
    if (!ExtractCorruptedFiles) {
        throw EZFException(nativeerror::InvalidData, this);
    }
    ++run_->KeptCorruptedCount;
}

bool TZFBaseArchiver::DecodeItemData(TStream& archive, TStream& destination, const TDirEntry& item,
                                     TDecodeWorkspace& workspace) {
    TRunState& run = *run_;
    run.SkipCurrentItem = false;
    run.ItemBytesDone = 0;
    const std::optional<std::int64_t> directoryStart =
        SpanningMode() == smNone ? std::optional(DirManager()->DirectoryStart) : std::nullopt;
    TDecodeHost host(*this, run, item, destination);
    TItemDecoder decoder(archive, DataInfoOf(item), directoryStart, host, workspace);
    const bool verified = decoder.Decode();
    run.SkipCurrentItem = decoder.Skipped();
    run.ItemBytesTotal = decoder.Total();
    return verified;
}
