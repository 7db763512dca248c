#pragma once

// ZIP record signatures, lengths and layouts (PKWARE APPNOTE), with the
// decoders that read each fixed-size record through a bounds-checked cursor.
// Every multi-byte field is little-endian and unsigned.

#include "archive/ByteCursor.h"

#include <cstdint>
#include <span>

namespace zipformat {

inline constexpr std::uint32_t LocalHeaderSignature = 0x04034B50;    // "PK\3\4"
inline constexpr std::uint32_t CentralHeaderSignature = 0x02014B50;  // "PK\1\2"
inline constexpr std::uint32_t EndRecordSignature = 0x06054B50;      // "PK\5\6"
inline constexpr std::uint32_t Zip64LocatorSignature = 0x07064B50;   // "PK\6\7"
inline constexpr std::uint32_t Zip64EndRecordSignature = 0x06064B50; // "PK\6\6"
inline constexpr std::uint32_t DataDescriptorSignature = 0x08074B50; // "PK\7\8"

inline constexpr std::size_t LocalHeaderLen = 30;   // + name + extra field
inline constexpr std::size_t CentralHeaderLen = 46; // + name + extra field + comment
inline constexpr std::size_t EndRecordLen = 22;     // + archive comment
inline constexpr std::size_t Zip64LocatorLen = 20;
inline constexpr std::size_t Zip64EndRecordLen = 56;  // the part that is read
inline constexpr std::size_t DataDescriptorLen = 16;  // with its signature
inline constexpr std::size_t ExtraFieldHeaderLen = 4; // id + data size

// The end record is looked for in this many bytes at the end of the file: the
// record, the longest comment, and some slack.
inline constexpr std::size_t EndRecordSearchWindow = 65600;

inline constexpr std::uint16_t Zip64ExtraId = 0x0001;
inline constexpr std::uint16_t UnicodeNameExtraId = 0x554E;       // "NU"
inline constexpr std::uint32_t UnicodeNameSignature = 0x5843554E; // "NUCX"

inline constexpr std::uint32_t Unset32 = 0xFFFFFFFF; // the value lives in the Zip64 extra
inline constexpr std::uint16_t Unset16 = 0xFFFF;

inline constexpr std::uint16_t FlagEncrypted = 0x0001;
inline constexpr std::uint16_t FlagDataDescriptor = 0x0008; // bit 3
inline constexpr std::uint16_t FlagUtf8Name = 0x0800;       // bit 11

inline constexpr std::uint32_t AttrDirectory = 0x10;
inline constexpr std::uint32_t AttrArchive = 0x20;

// Compression methods.
inline constexpr std::uint16_t MethodStored = 0;
inline constexpr std::uint16_t MethodDeflated = 8;
inline constexpr std::uint16_t MethodDeflate64 = 9;

// The host system in the high byte of "version made by": Unix keeps the
// file's mode in the upper 16 bits of the external attributes.
inline constexpr std::uint8_t HostUnix = 3;

// End of central directory record.
// 0 signature(4) 4 this disk(2) 6 directory start disk(2) 8 entries on this disk(2)
// 10 total entries(2) 12 directory size(4) 16 directory offset(4) 20 comment length(2)
struct TEndRecord {
    std::uint32_t Signature = 0;
    std::uint16_t ThisDisk = 0;
    std::uint16_t DirectoryDisk = 0;
    std::uint16_t EntriesThisDisk = 0;
    std::uint16_t TotalEntries = 0;
    std::uint32_t DirectorySize = 0;
    std::uint32_t DirectoryOffset = 0;
    std::uint16_t CommentLength = 0;
};

inline TEndRecord DecodeEndRecord(std::span<const std::uint8_t> bytes) {
    TByteCursor c(bytes);
    TEndRecord r;
    r.Signature = c.U32();
    r.ThisDisk = c.U16();
    r.DirectoryDisk = c.U16();
    r.EntriesThisDisk = c.U16();
    r.TotalEntries = c.U16();
    r.DirectorySize = c.U32();
    r.DirectoryOffset = c.U32();
    r.CommentLength = c.U16();
    return r;
}

// Zip64 end of central directory locator.
// 0 signature(4) 4 disk of the Zip64 end record(4) 8 its offset(8) 16 total disks(4)
struct TZip64Locator {
    std::uint32_t Signature = 0;
    std::uint32_t EndRecordDisk = 0;
    std::uint64_t EndRecordOffset = 0;
    std::uint32_t TotalDisks = 0;
};

inline TZip64Locator DecodeZip64Locator(std::span<const std::uint8_t> bytes) {
    TByteCursor c(bytes);
    TZip64Locator r;
    r.Signature = c.U32();
    r.EndRecordDisk = c.U32();
    r.EndRecordOffset = c.U64();
    r.TotalDisks = c.U32();
    return r;
}

// Zip64 end of central directory record (the 56 bytes read).
// 0 signature(4) 4 record size(8) 12 made by(2) 14 needed(2) 16 this disk(4)
// 20 directory start disk(4) 24 entries on this disk(8) 32 total entries(8)
// 40 directory size(8) 48 directory offset(8)
struct TZip64EndRecord {
    std::uint32_t Signature = 0;
    std::uint64_t RecordSize = 0;
    std::uint16_t VersionMadeBy = 0;
    std::uint16_t VersionNeeded = 0;
    std::uint32_t ThisDisk = 0;
    std::uint32_t DirectoryDisk = 0;
    std::uint64_t EntriesThisDisk = 0;
    std::uint64_t TotalEntries = 0;
    std::uint64_t DirectorySize = 0;
    std::uint64_t DirectoryOffset = 0;
};

inline TZip64EndRecord DecodeZip64EndRecord(std::span<const std::uint8_t> bytes) {
    TByteCursor c(bytes);
    TZip64EndRecord r;
    r.Signature = c.U32();
    r.RecordSize = c.U64();
    r.VersionMadeBy = c.U16();
    r.VersionNeeded = c.U16();
    r.ThisDisk = c.U32();
    r.DirectoryDisk = c.U32();
    r.EntriesThisDisk = c.U64();
    r.TotalEntries = c.U64();
    r.DirectorySize = c.U64();
    r.DirectoryOffset = c.U64();
    return r;
}

// Local file header.
// 0 signature(4) 4 version needed(2) 6 flags(2) 8 method(2) 10 time(2) 12 date(2)
// 14 CRC-32(4) 18 compressed size(4) 22 uncompressed size(4) 26 name length(2)
// 28 extra length(2)
struct TLocalHeader {
    std::uint32_t Signature = 0;
    std::uint16_t VersionNeeded = 0;
    std::uint16_t Flags = 0;
    std::uint16_t Method = 0;
    std::uint16_t ModTime = 0;
    std::uint16_t ModDate = 0;
    std::uint32_t Crc32 = 0;
    std::uint32_t CompressedSize = 0;
    std::uint32_t UncompressedSize = 0;
    std::uint16_t NameLength = 0;
    std::uint16_t ExtraLength = 0;
};

inline TLocalHeader DecodeLocalHeader(std::span<const std::uint8_t> bytes) {
    TByteCursor c(bytes);
    TLocalHeader r;
    r.Signature = c.U32();
    r.VersionNeeded = c.U16();
    r.Flags = c.U16();
    r.Method = c.U16();
    r.ModTime = c.U16();
    r.ModDate = c.U16();
    r.Crc32 = c.U32();
    r.CompressedSize = c.U32();
    r.UncompressedSize = c.U32();
    r.NameLength = c.U16();
    r.ExtraLength = c.U16();
    return r;
}

// Data descriptor with its signature.
// 0 signature(4) 4 CRC-32(4) 8 compressed size(4) 12 uncompressed size(4)
struct TDataDescriptor {
    std::uint32_t Signature = 0;
    std::uint32_t Crc32 = 0;
    std::uint32_t CompressedSize = 0;
    std::uint32_t UncompressedSize = 0;
};

inline TDataDescriptor DecodeDataDescriptor(std::span<const std::uint8_t> bytes) {
    TByteCursor c(bytes);
    TDataDescriptor r;
    r.Signature = c.U32();
    r.Crc32 = c.U32();
    r.CompressedSize = c.U32();
    r.UncompressedSize = c.U32();
    return r;
}

// Central directory file header, its fixed part.
// 0 signature(4) 4 made by(2) 6 needed(2) 8 flags(2) 10 method(2) 12 time(2)
// 14 date(2) 16 CRC-32(4) 20 compressed size(4) 24 uncompressed size(4)
// 28 name length(2) 30 extra length(2) 32 comment length(2) 34 disk start(2)
// 36 internal attributes(2) 38 external attributes(4) 42 local header offset(4)
struct TCentralHeader {
    std::uint32_t Signature = 0;
    std::uint16_t VersionMadeBy = 0;
    std::uint16_t VersionNeeded = 0;
    std::uint16_t Flags = 0;
    std::uint16_t Method = 0;
    std::uint16_t ModTime = 0;
    std::uint16_t ModDate = 0;
    std::uint32_t Crc32 = 0;
    std::uint32_t CompressedSize = 0;
    std::uint32_t UncompressedSize = 0;
    std::uint16_t NameLength = 0;
    std::uint16_t ExtraLength = 0;
    std::uint16_t CommentLength = 0;
    std::uint16_t DiskNumberStart = 0;
    std::uint16_t InternalAttributes = 0;
    std::uint32_t ExternalAttributes = 0;
    std::uint32_t LocalHeaderOffset = 0;
};

inline TCentralHeader DecodeCentralHeader(std::span<const std::uint8_t> bytes) {
    TByteCursor c(bytes);
    TCentralHeader r;
    r.Signature = c.U32();
    r.VersionMadeBy = c.U16();
    r.VersionNeeded = c.U16();
    r.Flags = c.U16();
    r.Method = c.U16();
    r.ModTime = c.U16();
    r.ModDate = c.U16();
    r.Crc32 = c.U32();
    r.CompressedSize = c.U32();
    r.UncompressedSize = c.U32();
    r.NameLength = c.U16();
    r.ExtraLength = c.U16();
    r.CommentLength = c.U16();
    r.DiskNumberStart = c.U16();
    r.InternalAttributes = c.U16();
    r.ExternalAttributes = c.U32();
    r.LocalHeaderOffset = c.U32();
    return r;
}

// The central header that a local header at offset stands for, when the
// directory is rebuilt: a local header has no comment, disk or attributes, and
// its version needed stands in for the version that made it.
inline TCentralHeader CentralHeaderFromLocal(const TLocalHeader& local, std::uint32_t offset) {
    TCentralHeader r;
    r.Signature = local.Signature;
    r.VersionMadeBy = local.VersionNeeded;
    r.VersionNeeded = local.VersionNeeded;
    r.Flags = local.Flags;
    r.Method = local.Method;
    r.ModTime = local.ModTime;
    r.ModDate = local.ModDate;
    r.Crc32 = local.Crc32;
    r.CompressedSize = local.CompressedSize;
    r.UncompressedSize = local.UncompressedSize;
    r.NameLength = local.NameLength;
    r.ExtraLength = local.ExtraLength;
    r.LocalHeaderOffset = offset;
    return r;
}

} // namespace zipformat
