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
        : Archiver(archiver), Item(item), Name(WithBackslashes(item.ItemName)),
          Destination(destination) {}

    bool ReportProgress(std::int64_t done, std::int64_t total) override {
        TZFBaseArchiver& a = Archiver;
        a.ItemBytesDone = done;
        a.ItemBytesTotal = total;
        const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 0;
        a.FireFileProgress(Name, Item.Operation, share * 100.0, ppProcess, a.CancelRequested);
        if (a.CancelRequested) {
            return false;
        }
        a.FireOverallProgress(Item.Operation, ppProcess,
                              Percent(share + a.ProcessedCount, a.SelectedCount),
                              a.CancelRequested);
        return !a.CancelRequested;
    }

    std::string InitialPassword() override { return Archiver.Password; }

    bool AskPassword(std::string& password) override {
        bool skip = false;
        Archiver.FirePassword(std::u16string(Item.ItemName), password, skip);
        return !skip;
    }

    // A short write raises the disk-full event: cancel ends the item and the
    // run, anything else writes the same bytes again.
    bool WriteDecoded(std::span<const std::uint8_t> bytes) override {
        const auto count = static_cast<std::int64_t>(bytes.size());
        for (;;) {
            const std::int64_t start = Destination.Position();
            if (Destination.Write(bytes.data(), count) == count) {
                return true;
            }
            if (Archiver.CancelForFullDisk()) {
                return false;
            }
            Destination.Seek(start, TSeekOrigin::soBeginning);
        }
    }

private:
    TZFBaseArchiver& Archiver;
    const TDirEntry& Item;
    std::u16string Name;
    TStream& Destination;
};

// Lends the archiver's workspace to one item. A progress handler may decode
// another item while one decodes: that one gets a workspace of its own, and
// the archive is put back where the outer item was reading.
class TWorkspaceLoan {
public:
    TWorkspaceLoan(TDecodeWorkspace& shared, bool& busy, TStream& archive)
        : Busy(busy), Archive(archive), Outermost(!busy),
          Resume(Outermost ? 0 : archive.Position()), Lent(Outermost ? &shared : &Own.emplace()) {
        Busy = true;
    }
    ~TWorkspaceLoan() {
        Busy = !Outermost;
        if (!Outermost) {
            Archive.Seek(Resume, TSeekOrigin::soBeginning);
        }
    }
    TWorkspaceLoan(const TWorkspaceLoan&) = delete;
    TWorkspaceLoan& operator=(const TWorkspaceLoan&) = delete;

    TDecodeWorkspace& Workspace() { return *Lent; }

private:
    bool& Busy;
    TStream& Archive;
    bool Outermost;
    std::int64_t Resume;
    std::optional<TDecodeWorkspace> Own;
    TDecodeWorkspace* Lent;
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
        throw EZFException(16, this);
    }
    const TDirEntry& item = directory.ItemAt(index);
    TWorkspaceLoan loan(Workspace, WorkspaceBusy, *ArchiveStream());
    ArchiveStream()->Seek(item.EffectiveLocalHeaderOffset(), TSeekOrigin::soBeginning);
    const bool verified = DecodeItemData(*ArchiveStream(), destination, item, loan.Workspace());
    if (verified || CancelRequested || SkipCurrentItem) {
        return;
    }
    if (!ExtractCorruptedFiles) {
        throw EZFException(8, this);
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
