/*
 * Puts each input through the archive code by way of a real file. FuzzOpenArchive writes the bytes
 * to the scratch file, opens it by name, reads the directory fields and then extracts the items.
 * Input rejected on opening ends the run quietly, while failing to prepare the scratch file
 * aborts.
 */
#include "fuzz/OpenArchiveEntry.h"

#include "fuzz/DirectoryFields.h"
#include "fuzz/ExtractItemsEntry.h"

#include "archive/StreamIO.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"
#include "platform/CodePages.h"

#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// One scratch file per process, rewritten for every input.
const std::string& ScratchPath() {
    static const std::string path = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zf-fuzz-XXXXXX";
        // mkstemp creates the file and fills in the name; only the name is kept, as each input
        // reopens it.
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            std::abort();
        }
        ::close(fd);
        std::atexit([] { ::unlink(ScratchPath().c_str()); });
        return pattern;
    }();
    return path;
}

void WriteScratch(const std::uint8_t* data, std::size_t size) {
    // O_TRUNC removes the previous input: without it, 10 bytes written after 100 would leave 90
    // old ones behind. There is no O_CREAT, so the file must still exist.
    const int fd = ::open(ScratchPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    std::size_t done = 0;
    while (fd >= 0 && done < size) {
        // write may take only part of the data, so the loop goes on from done. Empty input skips
        // it and leaves an empty file.
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    if (fd < 0 || ::close(fd) != 0) {
        std::abort();
    }
}

} // namespace

void FuzzOpenArchive(const std::uint8_t* data, std::size_t size) {
    WriteScratch(data, size);
    TZipArchiver archiver;
    archiver.Name = "Archiver";
    archiver.FileName = codepages::Utf8ToWide(ScratchPath());
    try {
        archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    } catch (const EZFException&) {
        return;
    } catch (const EStreamError&) {
        return;
    }
    TouchDirectory(*archiver.DirManager());
    FuzzExtractItems(archiver);
    archiver.CloseArchive();
}
