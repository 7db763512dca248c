#include "fuzz/OpenArchiveEntry.h"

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
    const int fd = ::open(ScratchPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    std::size_t done = 0;
    while (fd >= 0 && done < size) {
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

// Touches every field so that a bad read shows up under the sanitizers.
std::uint64_t ReadItem(const TDirItem& item) {
    std::uint64_t sum = item.Signature + item.VersionMadeBy + item.VersionNeeded + item.Flags +
                        item.Method + item.ModTime + item.ModDate + item.Crc32 + item.NameLength +
                        item.ExtraLength + item.CommentLength + item.InternalAttributes +
                        item.ExternalAttributes;
    sum += static_cast<std::uint64_t>(item.EffectiveCompressedSize()) +
           static_cast<std::uint64_t>(item.EffectiveUncompressedSize()) +
           static_cast<std::uint64_t>(item.EffectiveLocalHeaderOffset()) +
           item.EffectiveDiskNumberStart();
    sum += codepages::WideToUtf8(item.ItemName).size() + item.ItemComment.size();
    for (const TZFExtraField& field : item.ExtraFields) {
        sum += field.HeaderId + field.DataSize;
        for (std::uint8_t b : field.Data) {
            sum += b;
        }
    }
    return sum;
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
    const TZFDirManager& dir = *archiver.DirManager();
    volatile std::uint64_t sink = dir.GlobalComment.size() +
                                  static_cast<std::uint64_t>(dir.PrefixLength + dir.DirectoryStart);
    for (int i = 0; i < dir.Directory.Count(); ++i) {
        sink = sink + ReadItem(dir.Directory.GetItem(i));
    }
    (void)sink;
    FuzzExtractItems(archiver);
    archiver.CloseArchive();
}
