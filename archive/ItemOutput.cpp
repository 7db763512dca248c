// Writing one item below the destination folder: its folders, the overwrite
// decision, the output file, its time and attributes, and no partial file left
// behind.

#include "archive/ItemPaths.h"
#include "archive/OutputClosers.h"
#include "archive/OutputFolders.h"
#include "archive/RunState.h"
#include "archive/ZFBaseArchiver.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZFFileStream.h"
#include "platform/DosDateTime.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

#include <memory>

namespace {

// The permission bits of a Unix-made item, when its attributes carry a mode.
std::optional<std::uint32_t> UnixModeOf(const TDirEntry& item, std::uint32_t attributes) {
    if ((item.VersionMadeBy >> 8) != zipformat::HostUnix || (attributes >> 16) == 0) {
        return std::nullopt;
    }
    return (attributes >> 16) & 0777;
}

// What the output file is made with. They go on at creation, not after
// the data: a file that fails is removed all the same (its attributes
// cleared first, which Windows needs for a read-only one).
std::optional<platform::TNewFileAttributes>
NewFileAttributes(const TDirEntry& item, std::uint32_t attributes, bool setAttributes) {
    if (!setAttributes) {
        return std::nullopt;
    }
    return platform::TNewFileAttributes{attributes, UnixModeOf(item, attributes)};
}

// A read-only file cannot go on Windows: its attributes are cleared first.
bool IsReadOnly(const std::optional<platform::TNewFileAttributes>& attributes) {
    return attributes && (attributes->Attributes & platform::faReadOnly) != 0;
}

// A path that the overwrite question named: its own folder, followed as the
// handler gave it, and the name in it.
TOutputSpot SpotOfPath(const std::u16string& path) {
    const std::size_t last = path.find_last_of(std::u16string{u'/', platform::PathSeparator()});
    if (last == std::u16string::npos) {
        return {platform::TOutputFolder::Open(u"."), path};
    }
    return {platform::TOutputFolder::Open(std::u16string_view(path).substr(0, last + 1)),
            path.substr(last + 1)};
}

} // namespace

std::u16string TZFBaseArchiver::DestinationFolder() {
    std::u16string& working = run_->WorkingFolder;
    if (working.empty()) {
        working = platform::CurrentFolder();
    }
    std::u16string folder = BaseDir.empty() ? working : BaseDir;
    if (folder.empty() || folder.back() != platform::PathSeparator()) {
        folder.push_back(platform::PathSeparator());
    }
    return folder;
}

void TZFBaseArchiver::ExtractItemToFile(int index, const std::u16string& name,
                                        const std::u16string& folder) {
    const TDirEntry& item = DirManager()->Directory.ItemAt(index);
    std::u16string n = name;
    std::uint32_t attributes = item.ExternalAttributes;
    FireExtractFile(n, attributes, std::string(item.ItemComment()));
    if (run_->Stopped()) {
        return; // the handler closed the archive
    }
    n = StoredPath(ConfineToDestination(n));
    if (!Options.CreateDirs) {
        n = std::u16string(NamePart(n));
    }
    const TOutputPath parts = SplitOutputPath(n);
    const std::u16string target = ToFileSystemPath(folder, n);
    const std::shared_ptr<const platform::TOutputFolder> place =
        ReachFolders(folder, parts, target);
    if (item.IsDirectory() || (!item.ItemName.empty() && item.ItemName.back() == u'/')) {
        return; // a directory entry makes only its folders
    }
    if (!place) {
        throw EZFException(nativeerror::CannotCreateFile, this, {target});
    }
    TOutputSpot spot{place, std::u16string(parts.Name)};
    const std::optional<platform::TNewFileAttributes> given =
        NewFileAttributes(item, attributes, Options.SetAttributes);
    // Most items land where nothing is yet: a file made new there needs no
    // look first. Anything else (a file, a folder, a link, a failure, a file
    // of this run still being closed) goes the long way, which decides and
    // fails as ever.
    if (platform::TFileHandle file = spot.Folder->CreateNew(spot.Name, given); file.Valid()) {
        WriteOutput(index, spot, target, IsReadOnly(given),
                    std::make_unique<TZFFileStream>(target, std::move(file)));
        return;
    }
    WriteOverExisting(index, n, std::move(spot), target, given);
}

std::shared_ptr<const platform::TOutputFolder>
TZFBaseArchiver::ReachFolders(const std::u16string& folder, const TOutputPath& parts,
                              const std::u16string& target) {
    const auto folders = [&] { return ToFileSystemPath(folder, parts.Folders); };
    // A device or a stream is never written to, nor are folders made for it.
    if (HasUnsafeName(parts.Folders)) {
        throw EZFException(nativeerror::CannotCreateDirectory, this, {folders()});
    }
    if (HasUnsafeName(parts.Name)) {
        throw EZFException(nativeerror::CannotCreateFile, this, {target});
    }
    // Every folder below the destination is reached without following a
    // link; meeting one, the item fails as a file that cannot be created.
    const TOutputFolders::TPlace place =
        run_->OutputFolders.Reach(folder, parts.Folders, Options.CreateDirs);
    if (place.Outcome == TOutputFolders::TReach::Link) {
        throw EZFException(nativeerror::CannotCreateFile, this, {target});
    }
    if (place.Outcome == TOutputFolders::TReach::Failed && Options.CreateDirs) {
        throw EZFException(nativeerror::CannotCreateDirectory, this, {folders()});
    }
    return place.Folder;
}

void TZFBaseArchiver::WaitForClose(const TOutputSpot& spot) {
    if (run_->Closers != nullptr) {
        run_->Closers->WaitForName(spot.Name);
    }
}

void TZFBaseArchiver::WriteOverExisting(
    int index, const std::u16string& name, TOutputSpot spot, std::u16string target,
    const std::optional<platform::TNewFileAttributes>& attributes) {
    const TDirEntry& item = DirManager()->Directory.ItemAt(index);
    // A file of this run at that name is looked at once it is closed: a
    // repeated item name replaces a whole file, and the first item's failed
    // close removes no file but its own.
    WaitForClose(spot);
    // One look at what is there decides both questions: replace, and remove first.
    platform::TEntry existing = spot.Folder->Look(spot.Name);
    if (existing.Kind == platform::TEntryKind::File) {
        const std::u16string asked = target;
        if (!MayReplace(item, name, target, existing.Attributes)) {
            return;
        }
        // The overwrite question may name another file, followed as it is named.
        if (target != asked) {
            try {
                spot = SpotOfPath(target);
            } catch (const std::exception&) {
                throw EZFException(nativeerror::CannotCreateFile, this, {target});
            }
            WaitForClose(spot);
            existing = spot.Folder->Look(spot.Name);
        }
    }
    if (existing.Kind == platform::TEntryKind::Link) {
        throw EZFException(nativeerror::CannotCreateFile, this, {target});
    }
    WriteOutputFile(index, spot, target, attributes, existing.Kind == platform::TEntryKind::File);
}

bool TZFBaseArchiver::MayReplace(const TDirEntry& item, const std::u16string& name,
                                 std::u16string& target, std::uint32_t existing) {
    if (!Options.ReplaceReadOnly && (existing & platform::faReadOnly)) {
        return false;
    }
    const auto itemStamp =
        static_cast<std::int32_t>((std::uint32_t{item.ModDate} << 16) | item.ModTime);
    switch (Options.OverwriteMode) {
    case omNever:
        return false;
    case omPrompt: {
        bool confirm = false;
        FireConfirmOverwrite(name, target, confirm);
        return confirm && !run_->Stopped();
    }
    case omIfNewer:
        return platform::FileDosStamp(target) < itemStamp;
    case omIfOlder:
        return platform::FileDosStamp(target) > itemStamp;
    default:
        return true;
    }
}

void TZFBaseArchiver::WriteOutputFile(int index, const TOutputSpot& spot,
                                      const std::u16string& target,
                                      const std::optional<platform::TNewFileAttributes>& attributes,
                                      bool replacing) {
    std::unique_ptr<TZFFileStream> output;
    try {
        if (replacing) {
            (void)spot.Folder->RemoveFile(spot.Name, true);
        }
        output =
            std::make_unique<TZFFileStream>(target, spot.Folder->Create(spot.Name, attributes));
    } catch (const std::exception&) {
        throw EZFException(nativeerror::CannotCreateFile, this, {target});
    }
    WriteOutput(index, spot, target, IsReadOnly(attributes), std::move(output));
}

void TZFBaseArchiver::WriteOutput(int index, const TOutputSpot& spot, const std::u16string& target,
                                  bool readOnly, std::unique_ptr<TZFFileStream> output) {
    const TDirEntry& item = DirManager()->Directory.ItemAt(index);
    std::exception_ptr failure;
    try {
        ExtractItemToStream(index, *output);
    } catch (...) {
        failure = std::current_exception();
    }
    // An invalid DOS date leaves the time the file got when written.
    output->SetLastWriteDosTime(item.ModDate, item.ModTime);
    if (Options.FlushBuffers && platform::IsOnRemovableDrive(target)) {
        output->Flush();
    }
    const bool complete = !failure && !run_->SkipCurrentItem && !run_->Stopped();
    if (complete && run_->Closers != nullptr) {
        // Closed off this thread, so that a scanner's look at the file holds
        // no later item; a failed close comes back (ReportFailedCloses).
        run_->Closers->Close(output->ReleaseFile(), [&] {
            return TClosingFile{index, spot, target, readOnly};
        });
        return;
    }
    // A failed close is a delayed write error: the data may not be on the
    // disk, so the item fails as a short write does.
    if (!output->Close() && complete && !CancelForFullDisk()) {
        failure =
            std::make_exception_ptr(EZFException(nativeerror::CannotCreateFile, this, {target}));
    }
    if (run_->SkipCurrentItem || run_->Stopped() || failure) {
        (void)spot.Folder->RemoveFile(spot.Name, readOnly);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
