/*
 * Opens an archive with a new component and copies its items, directory figures and comment, or
 * its error, into a plain result that does not depend on the component afterwards. Bytes are first
 * written to a temporary file and then take the same way as a path.
 */
#include "support/OpenArchiveBytes.h"

#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

namespace archivetest {

std::vector<std::u16string> OpenOutcome::Names() const {
    std::vector<std::u16string> names;
    for (const TDirItem& item : Items) {
        names.push_back(item.ItemName);
    }
    return names;
}

OpenOutcome OpenArchiveFile(const std::filesystem::path& path,
                            const std::function<void(TZipArchiver&)>& setup) {
    OpenOutcome outcome;
    TZipArchiver archiver;
    archiver.FileName = path.u16string();
    // The setup runs before opening, so it can still change options or the file name. Calling an
    // empty function would throw, hence the test.
    if (setup) {
        setup(archiver);
    }
    try {
        archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    } catch (const EZFException& e) {
        // After a failed open the remaining fields keep their defaults. Exceptions of other types
        // reach the caller.
        outcome.Native = e.NativeError();
        outcome.Message = e.what();
        return outcome;
    }
    outcome.Opened = archiver.ArchiveOpen;
    const TZFDirManager& dir = *archiver.DirManager();
    for (int i = 0; i < dir.Directory.Count(); ++i) {
        outcome.Items.push_back(dir.Directory.GetItem(i));
    }
    outcome.PrefixLength = dir.PrefixLength;
    outcome.DirectoryStart = dir.DirectoryStart;
    outcome.GlobalComment = dir.GlobalComment;
    outcome.FileSize = static_cast<std::int64_t>(std::filesystem::file_size(path));
    return outcome;
}

OpenOutcome OpenArchiveBytes(std::string_view bytes,
                             const std::function<void(TZipArchiver&)>& setup) {
    ziptest::TempDir dir;
    const auto path = dir / "archive.zip";
    ziptest::WriteFile(path, bytes);
    return OpenArchiveFile(path, setup);
}

} // namespace archivetest
