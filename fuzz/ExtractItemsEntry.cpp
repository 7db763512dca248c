/*
 * Puts an open archive through two extractions: each item is decoded into a sink of its own, then
 * the whole archive is extracted to "dest" inside a scratch folder that the process creates once
 * and reuses. The scratch folder is emptied before an extraction, so whatever lies beside "dest"
 * afterwards came from that run and aborts the process.
 */
#include "fuzz/ExtractItemsEntry.h"

#include "archive/NullStream.h"
#include "archive/StreamIO.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// <scratch>/dest receives the items; <scratch> must hold nothing else.
const fs::path& ScratchFolder() {
    static const fs::path folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zf-fuzz-out-XXXXXX";
        // mkdtemp writes the unique name over the X's in place, so pattern holds the real path
        // from here on.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(ScratchFolder(), ignored);
        });
        return fs::path(pattern);
    }();
    return folder;
}

void EmptyScratch() {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(ScratchFolder(), ignored)) {
        // remove_all cannot empty a folder whose owner lacks write and search rights, so these are
        // added first.
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(entry.path(), ignored);
    }
}

void ExtractEverything(TZipArchiver& archiver) {
    EmptyScratch();
    archiver.BaseDir = (ScratchFolder() / "dest").u16string();
    archiver.FileMasks.Add(u"*.*");
    archiver.Options.OverwriteMode = omAlways;
    archiver.OnProcessFileFailure = [](TZFBaseArchiver&, const std::u16string&, TZFProcessOperation,
                                       int, int, const std::u16string&,
                                       TZFAction& action) { action = fxaIgnore; };
    archiver.OnPassword = [](TZFBaseArchiver&, const std::u16string&, TAnsiString&, bool& skip) {
        skip = true;
    };
    // Unlike in DecodeEveryItem, an EZFException is not caught here and goes on to the caller.
    try {
        archiver.ExtractFiles();
    } catch (const EStreamError&) {
        // A local header beyond the end of the file ends the run.
    }
    // An item written as "../a" from "dest" would show up here as "a".
    for (const auto& entry : fs::directory_iterator(ScratchFolder())) {
        if (entry.path().filename() != "dest") {
            std::abort(); // an item escaped its destination
        }
    }
}

} // namespace

void DecodeEveryItem(TZipArchiver& archiver) {
    const int count = archiver.DirManager()->Directory.Count();
    for (int i = 0; i < count; ++i) {
        TNullStream sink;
        // The try sits inside the loop so that one damaged item does not keep the later ones from
        // being decoded.
        try {
            archiver.ExtractItemToStream(i, sink);
        } catch (const EZFException&) {
        } catch (const EStreamError&) {
        }
    }
}

void FuzzExtractItems(TZipArchiver& archiver) {
    // Decoding comes first, before ExtractEverything sets masks, options and handlers that stay on
    // the archiver.
    DecodeEveryItem(archiver);
    ExtractEverything(archiver);
}
