#include "tests/common/ZipWriter.h"

#include <fstream>
#include <stdexcept>
#include <zlib.h>

namespace ziptest {

std::string Le16(std::uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Le32(std::uint32_t value) {
    return Le16(static_cast<std::uint16_t>(value)) + Le16(static_cast<std::uint16_t>(value >> 16));
}

std::string Le64(std::uint64_t value) {
    return Le32(static_cast<std::uint32_t>(value)) + Le32(static_cast<std::uint32_t>(value >> 32));
}

std::string ExtraField(std::uint16_t id, std::string_view data) {
    return Le16(id) + Le16(static_cast<std::uint16_t>(data.size())) + std::string(data);
}

std::string Zip64Extra(std::initializer_list<std::uint64_t> values) {
    std::string data;
    for (std::uint64_t v : values) {
        data += Le64(v);
    }
    return ExtraField(0x0001, data);
}

std::string UnicodeNameExtra(std::u16string_view name) {
    std::string data = "NUCX" + Le32(static_cast<std::uint32_t>(name.size()));
    for (char16_t c : name) {
        data += Le16(c);
    }
    return ExtraField(0x554E, data);
}

std::string Deflate(std::string_view data) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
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

void ZipImage::Put16(std::size_t position, std::uint16_t value) {
    bytes.replace(position, 2, Le16(value));
}
void ZipImage::Put32(std::size_t position, std::uint32_t value) {
    bytes.replace(position, 4, Le32(value));
}
void ZipImage::Put64(std::size_t position, std::uint64_t value) {
    bytes.replace(position, 8, Le64(value));
}
std::uint16_t ZipImage::Get16(std::size_t position) const {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(position)) |
                                      static_cast<unsigned char>(bytes.at(position + 1)) << 8);
}
std::uint32_t ZipImage::Get32(std::size_t position) const {
    return Get16(position) | static_cast<std::uint32_t>(Get16(position + 2)) << 16;
}

namespace {

struct WrittenItem {
    std::string packed;
    std::uint32_t crc = 0;
    std::uint64_t offset = 0; // as stored
};

std::string Packed(const ZipItem& item) {
    if (item.rawData) {
        return *item.rawData;
    }
    return item.method == 8 ? Deflate(item.data) : item.data;
}

std::string LocalHeader(const ZipItem& item, const WrittenItem& w) {
    const std::string& name = item.localName ? *item.localName : item.name;
    std::string extra = item.localExtra;
    std::uint32_t csize = static_cast<std::uint32_t>(w.packed.size());
    std::uint32_t usize = static_cast<std::uint32_t>(item.data.size());
    std::uint32_t crc = w.crc;
    if (item.zip64) {
        extra = Zip64Extra({item.data.size(), w.packed.size()}) + extra;
        csize = usize = 0xFFFFFFFF;
    }
    if (item.dataDescriptor) {
        crc = 0;
        csize = usize = 0;
    }
    const std::uint16_t flags =
        static_cast<std::uint16_t>(item.flags | (item.dataDescriptor ? 0x0008 : 0));
    return "PK\x03\x04" + Le16(item.versionNeeded) + Le16(flags) + Le16(item.method) +
           Le16(item.modTime) + Le16(item.modDate) + Le32(crc) + Le32(csize) + Le32(usize) +
           Le16(static_cast<std::uint16_t>(name.size())) +
           Le16(static_cast<std::uint16_t>(extra.size())) + name + extra;
}

std::string DataDescriptor(const ZipItem& item, const WrittenItem& w) {
    std::string d = item.descriptorSignature ? std::string("PK\x07\x08") : std::string();
    return d + Le32(w.crc) + Le32(static_cast<std::uint32_t>(w.packed.size())) +
           Le32(static_cast<std::uint32_t>(item.data.size()));
}

std::string CentralHeader(const ZipItem& item, const WrittenItem& w) {
    std::string extra = item.centralExtra;
    std::uint32_t csize = static_cast<std::uint32_t>(w.packed.size());
    std::uint32_t usize = static_cast<std::uint32_t>(item.data.size());
    std::uint32_t offset = static_cast<std::uint32_t>(w.offset);
    if (item.zip64) {
        extra = Zip64Extra({item.data.size(), w.packed.size(), w.offset}) + extra;
        csize = usize = offset = 0xFFFFFFFF;
    }
    const std::uint16_t flags =
        static_cast<std::uint16_t>(item.flags | (item.dataDescriptor ? 0x0008 : 0));
    return "PK\x01\x02" + Le16(item.versionMadeBy) + Le16(item.versionNeeded) + Le16(flags) +
           Le16(item.method) + Le16(item.modTime) + Le16(item.modDate) + Le32(w.crc) + Le32(csize) +
           Le32(usize) + Le16(static_cast<std::uint16_t>(item.name.size())) +
           Le16(static_cast<std::uint16_t>(extra.size())) +
           Le16(static_cast<std::uint16_t>(item.comment.size())) + Le16(0) +
           Le16(item.internalAttributes) + Le32(item.externalAttributes) + Le32(offset) +
           item.name + extra + item.comment;
}

void AppendEndRecords(const ZipSpec& layout, ZipImage& image, std::uint64_t base) {
    const std::uint64_t count = layout.items.size();
    const std::uint64_t cdSize = image.bytes.size() - image.centralStart;
    const std::uint64_t cdOffset = image.centralStart - base;
    if (layout.zip64EndRecords) {
        image.zip64EndRecord = image.bytes.size();
        image.bytes += "PK\x06\x06" + Le64(44) + Le16(45) + Le16(45) + Le32(0) + Le32(0) +
                       Le64(count) + Le64(count) + Le64(cdSize) + Le64(cdOffset);
        image.zip64Locator = image.bytes.size();
        image.bytes += "PK\x06\x07" + Le32(0) + Le64(*image.zip64EndRecord - base) + Le32(1);
    }
    if (!layout.writeEndRecord) {
        return;
    }
    const bool big = layout.zip64EndRecords;
    image.endRecord = image.bytes.size();
    image.bytes += "PK\x05\x06" + Le16(0) + Le16(0) +
                   Le16(big ? 0xFFFF : static_cast<std::uint16_t>(count)) +
                   Le16(big ? 0xFFFF : static_cast<std::uint16_t>(count)) +
                   Le32(static_cast<std::uint32_t>(cdSize)) +
                   Le32(big ? 0xFFFFFFFF : static_cast<std::uint32_t>(cdOffset)) +
                   Le16(static_cast<std::uint16_t>(layout.comment.size())) + layout.comment;
}

} // namespace

ZipImage BuildZip(const ZipSpec& layout) {
    ZipImage image;
    image.bytes = layout.prefix;
    const std::uint64_t base = layout.offsetsCountPrefix ? 0 : layout.prefix.size();
    std::vector<WrittenItem> written;
    for (const ZipItem& item : layout.items) {
        WrittenItem w{Packed(item), Crc32(item.data), image.bytes.size() - base};
        image.localHeaders.push_back(image.bytes.size());
        image.bytes += LocalHeader(item, w);
        image.dataStarts.push_back(image.bytes.size());
        image.bytes += w.packed;
        if (item.dataDescriptor) {
            image.bytes += DataDescriptor(item, w);
        }
        written.push_back(std::move(w));
    }
    image.centralStart = image.bytes.size();
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        image.centralHeaders.push_back(image.bytes.size());
        image.bytes += CentralHeader(layout.items[i], written[i]);
    }
    AppendEndRecords(layout, image, base);
    image.bytes += layout.trailing;
    return image;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace ziptest
