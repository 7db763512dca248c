// Writing one item below the destination folder: its folders, the overwrite
// decision, the output file, its time and attributes, and no partial file left
// behind.

#include "archive/ItemPaths.h"
#include "archive/ZFBaseArchiver.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZFFileStream.h"
#include "platform/CodePages.h"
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

bool IsFile(const std::optional<std::uint32_t>& attributes) {
    return attributes && (*attributes & platform::faDirectory) == 0;
}

void CreateFolders(const std::u16string& folder, const TComponent* owner) {
    if (!platform::CreateFolders(folder)) {
        throw EZFException(nativeerror::CannotCreateDirectory, owner, {folder});
    }
}

} // namespace

std::u16string TZFBaseArchiver::DestinationFolder() {
    if (WorkingFolder.empty()) {
        WorkingFolder = platform::CurrentFolder();
    }
    std::u16string folder = BaseDir.empty() ? WorkingFolder : BaseDir;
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
    if (RunStopped()) {
        return; // the handler closed the archive
    }
    n = ConfineToDestination(n);
    if (!Options.CreateDirs) {
        n = std::u16string(NamePart(n));
    } else {
        std::u16string folders = codepages::Utf8ToWide(ToFileSystemPath(folder, FolderPart(n)));
        if (!foldersMade_.contains(folders)) {
            CreateFolders(folders, this);
            foldersMade_.insert(std::move(folders));
        }
    }
    if (item.IsDirectory() || (!item.ItemName.empty() && item.ItemName.back() == u'/')) {
        return; // a directory entry makes only its folders
    }
    std::u16string target = codepages::Utf8ToWide(ToFileSystemPath(folder, n));
    // Most items land where nothing is yet: a file made new there needs no
    // look first. Anything else (a file, a folder, a failure) goes the long
    // way, which decides and fails as ever.
    if (std::unique_ptr<TZFFileStream> output = TZFFileStream::CreateNew(target)) {
        WriteOutput(index, target, attributes, std::move(output));
        return;
    }
    // One look at what is there decides both questions: replace, and remove first.
    const auto existing = platform::GetFileAttributes(codepages::WideToUtf8(target));
    bool replacing = IsFile(existing);
    if (replacing) {
        const std::u16string asked = target;
        if (!MayReplace(item, n, target, *existing)) {
            return;
        }
        // The overwrite question may name another file.
        if (target != asked) {
            replacing = IsFile(platform::GetFileAttributes(codepages::WideToUtf8(target)));
        }
    }
    WriteOutputFile(index, target, attributes, replacing);
}

bool TZFBaseArchiver::MayReplace(const TDirEntry& item, const std::u16string& name,
                                 std::u16string& target, std::uint32_t existing) {
    const std::string path = codepages::WideToUtf8(target);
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
        return confirm && !RunStopped();
    }
    case omIfNewer:
        return platform::FileDosStamp(path) < itemStamp;
    case omIfOlder:
        return platform::FileDosStamp(path) > itemStamp;
    default:
        return true;
    }
}

void TZFBaseArchiver::WriteOutputFile(int index, const std::u16string& target,
                                      std::uint32_t attributes, bool replacing) {
    std::unique_ptr<TZFFileStream> output;
    try {
        if (replacing) {
            platform::SetFileAttributes(codepages::WideToUtf8(target), 0);
            platform::RemoveFile(target);
        }
        output = std::make_unique<TZFFileStream>(target, TZFFileStream::fmCreate);
    } catch (const std::exception&) {
        throw EZFException(nativeerror::CannotCreateFile, this, {target});
    }
    WriteOutput(index, target, attributes, std::move(output));
}

void TZFBaseArchiver::WriteOutput(int index, const std::u16string& target, std::uint32_t attributes,
                                  std::unique_ptr<TZFFileStream> output) {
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
    // Attributes go on the open file, so no name is looked up again; a file
    // that is to go keeps its own, so nothing stands in the way of removing it.
    const bool complete = !failure && !SkipCurrentItem && !RunStopped();
    const bool attributed = complete && Options.SetAttributes &&
                            output->SetAttributes(attributes, UnixModeOf(item, attributes));
    // A failed close is a delayed write error: the data may not be on the
    // disk, so the item fails as a short write does.
    if (!output->Close() && complete && !CancelForFullDisk()) {
        failure =
            std::make_exception_ptr(EZFException(nativeerror::CannotCreateFile, this, {target}));
    }
    if (SkipCurrentItem || RunStopped() || failure) {
        if (attributed) {
            // A read-only file cannot go on Windows.
            platform::SetFileAttributes(codepages::WideToUtf8(target), 0);
        }
        platform::RemoveFile(target);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
