/*
 * Builds ZIP archives in memory, byte by byte, for tests that need exact or deliberately odd
 * layouts. BuildZip writes the prefix, then each item's local header and data, then the central
 * directory from the values kept in WrittenItem, and at last the end records. Positions in
 * ZipImage count from the start of Bytes, while offsets stored in the archive may leave out the
 * prefix. The Put calls then change fields in place, without correcting any other field.
 */
#include "tests/common/ZipWriter.h"

#include <fstream>
#include <stdexcept>
#include <zlib.h>

namespace ziptest {

// Low byte first, whatever the machine's own order: 0x1234 gives 34 12.
std::string Le16(std::uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Le32(std::uint32_t value) {
    return Le16(static_cast<std::uint16_t>(value)) + Le16(static_cast<std::uint16_t>(value >> 16));
}

std::string Le64(std::uint64_t value) {
    return Le32(static_cast<std::uint32_t>(value)) + Le32(static_cast<std::uint32_t>(value >> 32));
}

// The size field has 16 bits, so data must not exceed 65535 bytes.
std::string ExtraField(std::uint16_t id, std::string_view data) {
    return Le16(id) + Le16(static_cast<std::uint16_t>(data.size())) + std::string(data);
}

// Readers tell the values apart by order alone. Two values make 16 data bytes, 20 with the id and
// size.
std::string Zip64Extra(std::initializer_list<std::uint64_t> values) {
    std::string data;
    for (std::uint64_t v : values) {
        data += Le64(v);
    }
    return ExtraField(0x0001, data);
}

std::string UnicodeNameExtra(std::u16string_view name) {
    // The count is in UTF-16 units, not bytes or characters: a two-letter name stores 2 and takes
    // 4 bytes, and a surrogate pair counts as 2.
    std::string data = "NUCX" + Le32(static_cast<std::uint32_t>(name.size()));
    for (char16_t c : name) {
        data += Le16(c);
    }
    return ExtraField(0x554E, data);
}

std::string Deflate(std::string_view data) {
    z_stream z{};
    // Negative window bits ask zlib for raw deflate without header or checksum, the form a ZIP
    // entry holds.
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound gives the worst case, so a single Z_FINISH call has room to finish; the string
    // is cut to the real length afterwards.
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // Comes before the check so that zlib's state is freed even when the function throws.
    deflateEnd(&z);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("deflate did not finish");
    }
    return out;
}

std::uint32_t Crc32(std::string_view data) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Replaces two bytes by two, so the recorded positions stay valid as long as the whole field lies
// inside Bytes. Add a field offset to a record's position, as in CentralHeaders[0] +
// central::Flags.
void ZipImage::Put16(std::size_t position, std::uint16_t value) {
    Bytes.replace(position, 2, Le16(value));
}
void ZipImage::Put32(std::size_t position, std::uint32_t value) {
    Bytes.replace(position, 4, Le32(value));
}
void ZipImage::Put64(std::size_t position, std::uint64_t value) {
    Bytes.replace(position, 8, Le64(value));
}
std::uint16_t ZipImage::Get16(std::size_t position) const {
    // The unsigned casts keep bytes of 0x80 and above from being sign-extended into the other
    // half; at throws for a position past the end.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(Bytes.at(position)) |
                                      static_cast<unsigned char>(Bytes.at(position + 1)) << 8);
}
std::uint32_t ZipImage::Get32(std::size_t position) const {
    return Get16(position) | static_cast<std::uint32_t>(Get16(position + 2)) << 16;
}

namespace {

// Worked out once per item, so that the local header, descriptor and central header agree.
struct WrittenItem {
    std::string Packed;
    std::uint32_t Crc = 0;
    std::uint64_t Offset = 0; // as stored
};

// RawData wins over Method, which the headers still state; a test can thus store a broken stream
// under method 8. Methods other than 8 store Data as it is.
std::string Packed(const ZipItem& item) {
    if (item.RawData) {
        return *item.RawData;
    }
    return item.Method == 8 ? Deflate(item.Data) : item.Data;
}

// The descriptor step runs after the Zip64 step, so with both set the size fields are zero while
// the extra field still holds the real sizes.
std::string LocalHeader(const ZipItem& item, const WrittenItem& w) {
    const std::string& name = item.LocalName ? *item.LocalName : item.Name;
    std::string extra = item.LocalExtra;
    std::uint32_t csize = static_cast<std::uint32_t>(w.Packed.size());
    std::uint32_t usize = static_cast<std::uint32_t>(item.Data.size());
    std::uint32_t crc = w.Crc;
    if (item.Zip64) {
        // Zip64 puts the uncompressed size first, the reverse of the header's own order. The
        // sub-field goes in front of the item's own extra bytes.
        extra = Zip64Extra({item.Data.size(), w.Packed.size()}) + extra;
        csize = usize = 0xFFFFFFFF;
    }
    if (item.DataDescriptor) {
        crc = 0;
        csize = usize = 0;
    }
    const std::uint16_t flags =
        static_cast<std::uint16_t>(item.Flags | (item.DataDescriptor ? 0x0008 : 0));
    return "PK\x03\x04" + Le16(item.VersionNeeded) + Le16(flags) + Le16(item.Method) +
           Le16(item.ModTime) + Le16(item.ModDate) + Le32(crc) + Le32(csize) + Le32(usize) +
           Le16(static_cast<std::uint16_t>(name.size())) +
           Le16(static_cast<std::uint16_t>(extra.size())) + name + extra;
}

// Takes 16 bytes with the signature and 12 without.
std::string DataDescriptor(const ZipItem& item, const WrittenItem& w) {
    std::string d = item.DescriptorSignature ? std::string("PK\x07\x08") : std::string();
    return d + Le32(w.Crc) + Le32(static_cast<std::uint32_t>(w.Packed.size())) +
           Le32(static_cast<std::uint32_t>(item.Data.size()));
}

// Holds the real CRC even when a descriptor is used, since by now it is known. The name here is
// always Name; LocalName affects the local header only.
std::string CentralHeader(const ZipItem& item, const WrittenItem& w) {
    std::string extra = item.CentralExtra;
    std::uint32_t csize = static_cast<std::uint32_t>(w.Packed.size());
    std::uint32_t usize = static_cast<std::uint32_t>(item.Data.size());
    std::uint32_t offset = static_cast<std::uint32_t>(w.Offset);
    if (item.Zip64) {
        extra = Zip64Extra({item.Data.size(), w.Packed.size(), w.Offset}) + extra;
        csize = usize = offset = 0xFFFFFFFF;
    }
    const std::uint16_t flags =
        static_cast<std::uint16_t>(item.Flags | (item.DataDescriptor ? 0x0008 : 0));
    return "PK\x01\x02" + Le16(item.VersionMadeBy) + Le16(item.VersionNeeded) + Le16(flags) +
           Le16(item.Method) + Le16(item.ModTime) + Le16(item.ModDate) + Le32(w.Crc) + Le32(csize) +
           Le32(usize) + Le16(static_cast<std::uint16_t>(item.Name.size())) +
           Le16(static_cast<std::uint16_t>(extra.size())) +
           Le16(static_cast<std::uint16_t>(item.Comment.size())) + Le16(0) +
           Le16(item.InternalAttributes) + Le32(item.ExternalAttributes) + Le32(offset) +
           item.Name + extra + item.Comment;
}

void AppendEndRecords(const ZipSpec& layout, ZipImage& image, std::uint64_t base) {
    const std::uint64_t count = layout.Items.size();
    // Must be measured before the end records are appended, while Bytes still ends with the
    // directory.
    const std::uint64_t cdSize = image.Bytes.size() - image.CentralStart;
    // With a 100-byte prefix left out of the offsets, a directory at position 350 is stored as
    // 250.
    const std::uint64_t cdOffset = image.CentralStart - base;
    if (layout.Zip64EndRecords) {
        image.Zip64EndRecord = image.Bytes.size();
        // The 44 is the record's length after its signature and this size field: 2+2+4+4 and four
        // 8-byte values. The whole record takes 56 bytes.
        image.Bytes += "PK\x06\x06" + Le64(44) + Le16(45) + Le16(45) + Le32(0) + Le32(0) +
                       Le64(count) + Le64(count) + Le64(cdSize) + Le64(cdOffset);
        image.Zip64Locator = image.Bytes.size();
        // The locator stores where the Zip64 end record starts, so that position has to be noted
        // first.
        image.Bytes += "PK\x06\x07" + Le32(0) + Le64(*image.Zip64EndRecord - base) + Le32(1);
    }
    // Without an end record the archive comment is left out too, and EndRecord stays 0.
    if (!layout.WriteEndRecord) {
        return;
    }
    const bool big = layout.Zip64EndRecords;
    image.EndRecord = image.Bytes.size();
    // The all-ones count and offset send a reader to the Zip64 record for the real values; the
    // directory size is written as it is.
    image.Bytes += "PK\x05\x06" + Le16(0) + Le16(0) +
                   Le16(big ? 0xFFFF : static_cast<std::uint16_t>(count)) +
                   Le16(big ? 0xFFFF : static_cast<std::uint16_t>(count)) +
                   Le32(static_cast<std::uint32_t>(cdSize)) +
                   Le32(big ? 0xFFFFFFFF : static_cast<std::uint32_t>(cdOffset)) +
                   Le16(static_cast<std::uint16_t>(layout.Comment.size())) + layout.Comment;
}

} // namespace

ZipImage BuildZip(const ZipSpec& layout) {
    ZipImage image;
    image.Bytes = layout.Prefix;
    const std::uint64_t base = layout.OffsetsCountPrefix ? 0 : layout.Prefix.size();
    std::vector<WrittenItem> written;
    for (const ZipItem& item : layout.Items) {
        // The offset is taken before the header is appended, so it points at the header's first
        // byte. The CRC covers Data even when RawData is what gets stored.
        WrittenItem w{Packed(item), Crc32(item.Data), image.Bytes.size() - base};
        image.LocalHeaders.push_back(image.Bytes.size());
        image.Bytes += LocalHeader(item, w);
        image.DataStarts.push_back(image.Bytes.size());
        image.Bytes += w.Packed;
        if (item.DataDescriptor) {
            image.Bytes += DataDescriptor(item, w);
        }
        written.push_back(std::move(w));
    }
    image.CentralStart = image.Bytes.size();
    // A second pass, because the central directory follows all the items' data; written has the
    // same order as Items.
    for (std::size_t i = 0; i < layout.Items.size(); ++i) {
        image.CentralHeaders.push_back(image.Bytes.size());
        image.Bytes += CentralHeader(layout.Items[i], written[i]);
    }
    AppendEndRecords(layout, image, base);
    image.Bytes += layout.Trailing;
    return image;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // If the file did not open, this write does nothing and the check below throws for both cases.
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps Windows from translating line ends or stopping at a 0x1A byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace ziptest
