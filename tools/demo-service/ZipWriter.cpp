// The demo package is written by libzip, so that the end-to-end tests read an
// archive that the program's own reader had no hand in making.
#include "tools/demo-service/ZipWriter.h"

#include <zip.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace demo {
namespace {

constexpr std::uint32_t AttrDirectory = 0x10;
constexpr std::uint32_t AttrArchive = 0x20;
// 1 September 2023, 09:00:00 in MS-DOS date and time form.
constexpr std::uint16_t DosTime = (9 << 11);
// The year since 1980 takes the top seven bits, the month the next four and the day the low five:
// 43, 9 and 1 give 0x5721.
constexpr std::uint16_t DosDate = ((2023 - 1980) << 9) | (9 << 5) | 1;
constexpr zip_uint32_t BestCompression = 9;

struct TSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using TSource = std::unique_ptr<zip_source_t, TSourceFree>;

// Drops an archive without writing it, which is what an exception before a successful zip_close
// needs.
struct TArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using TArchive = std::unique_ptr<zip_t, TArchiveDiscard>;

[[noreturn]] void Fail(const char* step, zip_error_t* error) {
    throw std::runtime_error(std::string("libzip: ") + step + ": " + zip_error_strerror(error));
}

// The message is copied into the exception here, before unwinding discards the archive that owns
// the error.
[[noreturn]] void Fail(const char* step, zip_t* archive) {
    Fail(step, zip_get_error(archive));
}

bool IsFolder(const TZipEntry& e) {
    return !e.StoredName.empty() && e.StoredName.back() == '/';
}

// Bit 11 only for names flagged as UTF-8; any other name goes out byte for
// byte and is read through the OEM code page.
zip_flags_t NameEncoding(const TZipEntry& e) {
    return e.Utf8Name ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_CP437;
}

zip_int64_t AddFile(zip_t* archive, const TZipEntry& e) {
    // The final 0 leaves the buffer with the caller. libzip does not copy it and reads it in
    // zip_close, so the entry's data must stay unchanged until then.
    zip_source_t* data = zip_source_buffer(archive, e.Data.data(), e.Data.size(), 0);
    if (data == nullptr) {
        Fail("buffer", archive);
    }
    const zip_int64_t index = zip_file_add(archive, e.StoredName.c_str(), data, NameEncoding(e));
    if (index < 0) {
        // zip_file_add takes over the source only when it succeeds. It fails, among other cases,
        // for a name already in the archive.
        zip_source_free(data);
        Fail("add", archive);
    }
    // Empty files are stored, since there is nothing to compress.
    const bool deflate = e.Deflate && !e.Data.empty();
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 deflate ? BestCompression : 0) != 0) {
        Fail("compression", archive);
    }
    return index;
}

void AddEntry(zip_t* archive, const TZipEntry& e) {
    const zip_int64_t index = IsFolder(e)
                                  ? zip_dir_add(archive, e.StoredName.c_str(), NameEncoding(e))
                                  : AddFile(archive, e);
    // Only zip_dir_add can bring a negative index here; AddFile throws by itself.
    if (index < 0) {
        Fail("add", archive);
    }
    const auto at = static_cast<zip_uint64_t>(index);
    // Setting the time explicitly keeps the clock out of the archive; libzip would otherwise date
    // new entries with the current time.
    if (zip_file_set_dostime(archive, at, DosTime, DosDate, 0) != 0 ||
        zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_DOS,
                                         IsFolder(e) ? AttrDirectory : AttrArchive) != 0) {
        Fail("attributes", archive);
    }
}

// Works on the target only after zip_close has written the archive into it. A short read counts as
// failure.
std::string ReadAll(zip_source_t* source) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) != 0 || zip_source_open(source) != 0) {
        Fail("read back", zip_source_error(source));
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
    zip_source_close(source);
    if (read != static_cast<zip_int64_t>(bytes.size())) {
        Fail("read back", zip_source_error(source));
    }
    return bytes;
}

} // namespace

// The archive is built in a memory source that serves as its file. target is declared before
// archive, so when an exception unwinds, the archive is discarded first and the source is freed
// after it.
std::string WriteZip(std::span<const TZipEntry> entries) {
    zip_error_t error;
    zip_error_init(&error);
    const TSource target(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target) {
        Fail("buffer", &error);
    }
    TArchive archive(zip_open_from_source(target.get(), ZIP_TRUNCATE, &error));
    if (!archive) {
        Fail("open", &error);
    }
    // Without this second reference zip_close would free the source and ReadAll would have nothing
    // to read. It is taken only after the open succeeded, because a failed open leaves the source
    // to us.
    zip_source_keep(target.get()); // the archive took one reference; ours outlives it
    for (const TZipEntry& e : entries) {
        AddEntry(archive.get(), e);
    }
    // The entries' data is read and compressed here. On failure libzip leaves the archive
    // allocated, so the unique_ptr still has to discard it.
    if (zip_close(archive.get()) != 0) {
        Fail("close", archive.get());
    }
    (void)archive.release(); // zip_close freed it
    return ReadAll(target.get());
}

} // namespace demo
