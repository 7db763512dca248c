#pragma once

// A small ZIP writer of the test suite's own: it lays out archives with the
// names, flags, extra fields, data descriptors, prefixes, comments and Zip64
// records a test asks for, and reports where each record lies so a test can
// override any header field or corrupt any value afterwards.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ziptest {

// Field offsets inside the records, for overrides.
namespace local {
inline constexpr std::size_t VersionNeeded = 4, Flags = 6, Method = 8, ModTime = 10, ModDate = 12,
                             Crc = 14, CompressedSize = 18, UncompressedSize = 22, NameLength = 26,
                             ExtraLength = 28, Size = 30;
}
namespace central {
inline constexpr std::size_t VersionMadeBy = 4, VersionNeeded = 6, Flags = 8, Method = 10,
                             ModTime = 12, ModDate = 14, Crc = 16, CompressedSize = 20,
                             UncompressedSize = 24, NameLength = 28, ExtraLength = 30,
                             CommentLength = 32, DiskNumberStart = 34, InternalAttributes = 36,
                             ExternalAttributes = 38, LocalHeaderOffset = 42, Size = 46;
}
namespace endrecord {
inline constexpr std::size_t ThisDisk = 4, DirectoryDisk = 6, EntriesThisDisk = 8,
                             TotalEntries = 10, DirectorySize = 12, DirectoryOffset = 16,
                             CommentLength = 20, Size = 22;
}

struct ZipItem {
    std::string Name;                     // name bytes as stored in the central header
    std::optional<std::string> LocalName; // when the local header's name differs
    std::string Data;                     // the uncompressed content
    std::uint16_t Method = 0;             // 0 stored, 8 deflated (zlib, raw deflate)
    std::optional<std::string> RawData;   // stored instead of compressing data
    std::uint16_t Flags = 0;
    std::uint16_t VersionMadeBy = 20;
    std::uint16_t VersionNeeded = 20;
    std::uint16_t ModTime = 0x6000; // 12:00:00
    std::uint16_t ModDate = 0x5821; // 2024-01-01
    std::uint16_t InternalAttributes = 0;
    std::uint32_t ExternalAttributes = 0x20;
    std::string LocalExtra;
    std::string CentralExtra;
    std::string Comment;
    // Flag bit 3: zeros for CRC and sizes in the local header, a descriptor
    // after the data (with or without its signature).
    bool DataDescriptor = false;
    bool DescriptorSignature = true;
    // Sizes and offset as 0xFFFFFFFF with a Zip64 extra sub-field.
    bool Zip64 = false;
};

struct ZipSpec {
    std::string Prefix;             // bytes in front of the archive
    bool OffsetsCountPrefix = true; // whether stored offsets include the prefix
    std::vector<ZipItem> Items;
    std::string Comment;
    bool Zip64EndRecords = false; // Zip64 end record and locator before the end record
    bool WriteEndRecord = true;
    std::string Trailing; // bytes after the end record and its comment
};

// The archive's bytes with the positions of its records.
struct ZipImage {
    std::string Bytes;
    std::vector<std::size_t> LocalHeaders;
    std::vector<std::size_t> CentralHeaders;
    std::vector<std::size_t> DataStarts;
    std::size_t CentralStart = 0;
    std::size_t EndRecord = 0;
    std::optional<std::size_t> Zip64EndRecord;
    std::optional<std::size_t> Zip64Locator;

    void Put16(std::size_t position, std::uint16_t value);
    void Put32(std::size_t position, std::uint32_t value);
    void Put64(std::size_t position, std::uint64_t value);
    std::uint16_t Get16(std::size_t position) const;
    std::uint32_t Get32(std::size_t position) const;
};

ZipImage BuildZip(const ZipSpec& layout);

// An extra sub-field: id, data size, data.
std::string ExtraField(std::uint16_t id, std::string_view data);
// A Zip64 sub-field holding the given 8-byte values in order.
std::string Zip64Extra(std::initializer_list<std::uint64_t> values);
// The component's Unicode name record (0x554E, "NUCX", count, UTF-16LE).
std::string UnicodeNameExtra(std::u16string_view name);

std::string Le16(std::uint16_t value);
std::string Le32(std::uint32_t value);
std::string Le64(std::uint64_t value);

// Raw deflate (no zlib header) and zlib's CRC-32.
std::string Deflate(std::string_view data);
std::uint32_t Crc32(std::string_view data);

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
std::string ReadFile(const std::filesystem::path& path);

} // namespace ziptest
