#include "tools/demo-service/ZipWriter.h"

#include <cstdint>
#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace demo {
namespace {

constexpr std::uint32_t LocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t CentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t EndRecordSignature = 0x06054b50;
constexpr std::uint16_t VersionNeeded = 20;      // 2.0: deflate and folders
constexpr std::uint16_t VersionMadeBy = 20;      // host 0 (MS-DOS), 2.0
constexpr std::uint16_t Utf8NameFlag = 1u << 11; // general-purpose bit 11
constexpr std::uint16_t MethodStored = 0;
constexpr std::uint16_t MethodDeflated = 8;
constexpr std::uint32_t AttrDirectory = 0x10;
constexpr std::uint32_t AttrArchive = 0x20;
// 1 September 2023, 09:00:00 in MS-DOS date and time form.
constexpr std::uint16_t DosTime = (9 << 11);
constexpr std::uint16_t DosDate = ((2023 - 1980) << 9) | (9 << 5) | 1;

void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

class TDeflater {
public:
    TDeflater() {
        if (deflateInit2(&Stream_, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2 failed");
    }
    ~TDeflater() { deflateEnd(&Stream_); }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;

    // Raw deflate data (no zlib header), as ZIP method 8 stores it.
    std::string Compress(const std::string& data) {
        std::string out(deflateBound(&Stream_, data.size()), '\0');
        Stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        Stream_.avail_in = static_cast<uInt>(data.size());
        Stream_.next_out = reinterpret_cast<Bytef*>(out.data());
        Stream_.avail_out = static_cast<uInt>(out.size());
        if (deflate(&Stream_, Z_FINISH) != Z_STREAM_END)
            throw std::runtime_error("deflate did not finish");
        out.resize(Stream_.total_out);
        return out;
    }

private:
    z_stream Stream_{};
};

struct TWrittenEntry {
    const TZipEntry* Entry;
    std::uint16_t Method;
    std::uint32_t Crc;
    std::uint32_t CompressedSize;
    std::uint32_t LocalOffset;
};

bool IsFolder(const TZipEntry& e) {
    return !e.StoredName.empty() && e.StoredName.back() == '/';
}

std::uint16_t Flags(const TZipEntry& e) {
    return e.Utf8Name ? Utf8NameFlag : 0;
}

std::uint32_t Checked32(std::size_t value) {
    if (value > 0xfffffffful)
        throw std::length_error("item too large for an archive without Zip64");
    return static_cast<std::uint32_t>(value);
}

void PutCommonFields(std::string& out, const TWrittenEntry& w) {
    Put16(out, Flags(*w.Entry));
    Put16(out, w.Method);
    Put16(out, DosTime);
    Put16(out, DosDate);
    Put32(out, w.Crc);
    Put32(out, w.CompressedSize);
    Put32(out, Checked32(w.Entry->Data.size()));
    Put16(out, static_cast<std::uint16_t>(w.Entry->StoredName.size()));
    Put16(out, 0); // extra field length
}

TWrittenEntry WriteLocal(std::string& out, const TZipEntry& e) {
    const bool deflate = e.Deflate && !IsFolder(e) && !e.Data.empty();
    const std::string payload = deflate ? TDeflater().Compress(e.Data) : e.Data;
    const TWrittenEntry w{
        &e, deflate ? MethodDeflated : MethodStored,
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.Data.data()),
                                         static_cast<uInt>(e.Data.size()))),
        Checked32(payload.size()), Checked32(out.size())};
    Put32(out, LocalHeaderSignature);
    Put16(out, VersionNeeded);
    PutCommonFields(out, w);
    out += e.StoredName;
    out += payload;
    return w;
}

void WriteCentral(std::string& out, const TWrittenEntry& w) {
    Put32(out, CentralHeaderSignature);
    Put16(out, VersionMadeBy);
    Put16(out, VersionNeeded);
    PutCommonFields(out, w);
    Put16(out, 0); // comment length
    Put16(out, 0); // disk number
    Put16(out, 0); // internal attributes
    Put32(out, IsFolder(*w.Entry) ? AttrDirectory : AttrArchive);
    Put32(out, w.LocalOffset);
    out += w.Entry->StoredName;
}

} // namespace

std::string WriteZip(std::span<const TZipEntry> entries) {
    std::string out;
    std::vector<TWrittenEntry> written;
    for (const TZipEntry& e : entries)
        written.push_back(WriteLocal(out, e));
    const std::uint32_t directoryOffset = Checked32(out.size());
    for (const TWrittenEntry& w : written)
        WriteCentral(out, w);
    const std::uint32_t directorySize = Checked32(out.size() - directoryOffset);
    Put32(out, EndRecordSignature);
    Put16(out, 0); // this disk
    Put16(out, 0); // disk with the directory
    Put16(out, static_cast<std::uint16_t>(written.size()));
    Put16(out, static_cast<std::uint16_t>(written.size()));
    Put32(out, directorySize);
    Put32(out, directoryOffset);
    Put16(out, 0); // comment length
    return out;
}

} // namespace demo
