// Decoding one item of the open archive into a stream, with the run's
// progress, password and disk-full events around it.

#include "archive/ItemDecoder.h"
#include "archive/ItemPaths.h"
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
    TDecodeHost(TZFBaseArchiver& archiver, const TDirEntry& item, TStream& destination)
        : archiver_(archiver), item_(item), name_(WithBackslashes(item.ItemName)),
          destination_(destination) {}

    bool ReportProgress(std::int64_t done, std::int64_t total) override {
        TZFBaseArchiver& a = archiver_;
        a.ItemBytesDone = done;
        a.ItemBytesTotal = total;
        const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0;
        a.FireFileProgress(name_, item_.Operation, share * 100.0, ppProcess, a.CancelRequested);
        if (a.CancelRequested) {
            return false;
        }
        a.FireOverallProgress(item_.Operation, ppProcess,
                              Percent(share + a.ProcessedCount, a.SelectedCount),
                              a.CancelRequested);
        return !a.CancelRequested;
    }

    std::string InitialPassword() override { return archiver_.Password; }

    bool AskPassword(std::string& password) override {
        bool skip = false;
        archiver_.FirePassword(std::u16string(item_.ItemName), password, skip);
        return !skip;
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
    const TDirEntry& item_;
    std::u16string name_;
    TStream& destination_;
};

// Lends the archiver's workspace to one item. A progress handler may decode
// another item while one decodes: that one gets a workspace of its own, and
// the archive is put back where the outer item was reading.
class TWorkspaceLoan {
public:
    TWorkspaceLoan(TDecodeWorkspace& shared, bool& busy, TStream& archive)
        : busy_(busy), archive_(archive), outermost_(!busy),
          resume_(outermost_ ? 0 : archive.Position()),
          lent_(outermost_ ? &shared : &own_.emplace()) {
        busy_ = true;
    }
    ~TWorkspaceLoan() {
        busy_ = !outermost_;
        if (!outermost_) {
            archive_.Seek(resume_, TSeekOrigin::soBeginning);
        }
    }
    TWorkspaceLoan(const TWorkspaceLoan&) = delete;
    TWorkspaceLoan& operator=(const TWorkspaceLoan&) = delete;

    TDecodeWorkspace& Workspace() { return *lent_; }

private:
    bool& busy_;
    TStream& archive_;
    bool outermost_;
    std::int64_t resume_;
    std::optional<TDecodeWorkspace> own_;
    TDecodeWorkspace* lent_;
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
        CancelRequested = true;
    }
    return cancel;
}

void TZFBaseArchiver::ExtractItemToStream(int index, TStream& destination) {
    const TZFDirArray& directory = DirManager()->Directory;
    if (index < 0 || index >= directory.Count()) {
        throw EZFException(nativeerror::ItemIndexOutOfBounds, this);
    }
    const TDirEntry& item = directory.ItemAt(index);
    TWorkspaceLoan loan(workspace_, workspaceBusy_, *ArchiveStream());
    ArchiveStream()->Seek(item.EffectiveLocalHeaderOffset(), TSeekOrigin::soBeginning);
    const bool verified = DecodeItemData(*ArchiveStream(), destination, item, loan.Workspace());
    if (verified || CancelRequested || SkipCurrentItem) {
        return;
    }
    if (!ExtractCorruptedFiles) {
        throw EZFException(nativeerror::InvalidData, this);
    }
    ++KeptCorruptedCount;
}

bool TZFBaseArchiver::DecodeItemData(TStream& archive, TStream& destination, const TDirEntry& item,
                                     TDecodeWorkspace& workspace) {
    SkipCurrentItem = false;
    ItemBytesDone = 0;
    const std::optional<std::int64_t> directoryStart =
        SpanningMode() == smNone ? std::optional(DirManager()->DirectoryStart) : std::nullopt;
    TDecodeHost host(*this, item, destination);
    TItemDecoder decoder(archive, DataInfoOf(item), directoryStart, host, workspace);
    const bool verified = decoder.Decode();
    SkipCurrentItem = decoder.Skipped();
    ItemBytesTotal = decoder.Total();
    return verified;
}
