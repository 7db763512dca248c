#pragma once

// Decoding and verification of one item's data: local header, chunks of
// stored or deflated data (optionally PKWARE-encrypted), or the component's
// own block layout; every decoded byte goes through the CRC-32 and to the
// destination, and the result is compared with the central directory.

#include "archive/ChunkSource.h"
#include "archive/DecodeWorkspace.h"
#include "archive/PkwareDecryption.h"
#include "archive/Streams.h"
#include "archive/ZipFormat.h"
#include "platform/AnsiString.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// What decoding reads of an item: everything comes from the central directory.
struct TItemDataInfo {
    std::uint16_t Flags = 0;
    std::uint16_t Method = 0;
    std::uint16_t VersionNeeded = 0;
    std::uint32_t Crc32 = 0;
    std::uint32_t UncompressedSize32 = 0; // as stored, to tell a Zip64 size
    std::int64_t CompressedSize = 0;      // effective values
    std::int64_t UncompressedSize = 0;
};

struct TDirEntry;
// What decoding reads of a directory item.
TItemDataInfo DataInfoOf(const TDirEntry& item);

// What decoding asks of the run around it.
class IItemDecodeHost {
public:
    virtual ~IItemDecodeHost() = default;
    // Before each chunk: done of total compressed bytes. False when the run
    // was cancelled by a progress handler.
    virtual bool ReportProgress(std::int64_t done, std::int64_t total) = 0;
    // The password tried first for an encrypted item.
    virtual TAnsiString InitialPassword() = 0;
    // Asks for another password; false when the item is to be skipped.
    virtual bool AskPassword(TAnsiString& password) = 0;
    // Writes decoded bytes to the destination; false when the write failed.
    virtual bool WriteDecoded(std::span<const std::uint8_t> bytes) = 0;
};

class TItemDecoder {
public:
    // directoryStart: where the central directory begins in a single-file
    // archive (item data never runs past it); nothing for other archives.
    // The workspace lends its buffers and streams for the item.
    TItemDecoder(TStream& archive, const TItemDataInfo& item,
                 std::optional<std::int64_t> directoryStart, IItemDecodeHost& host,
                 TDecodeWorkspace& workspace);

    // The archive stands at the item's local header. True when the data
    // decoded to exactly the declared size and CRC-32.
    bool Decode();

    // A password request was cancelled: the item is to be dropped.
    bool Skipped() const { return skipped_; }
    std::int64_t Produced() const { return produced_; }
    // Compressed bytes to consume: the compressed size as cut at the directory.
    std::int64_t Total() const { return total_; }

private:
    using TLocalHeader = zipformat::TLocalHeader;

    TLocalHeader ReadLocalHeader();
    bool DecodeByMethod(const TLocalHeader& local);
    bool DecodeChunks(const TLocalHeader& local);
    bool DecodeBlocks();
    bool ObtainPassword(const TLocalHeader& local, TItemBytes& bytes);
    // The one loop of every item: the progress events before each chunk,
    // then the chunk's decoded parts checked and written.
    bool Drain(IChunkSource& source);
    bool Emit(std::span<const std::uint8_t> bytes);

    TStream& archive_;
    TItemDataInfo item_;
    std::optional<std::int64_t> directoryStart_;
    IItemDecodeHost& host_;
    TDecodeWorkspace& workspace_;
    std::int64_t dataStart_ = 0;
    std::int64_t budget_ = 0;
    std::int64_t total_ = 0;
    std::int64_t consumed_ = 0;
    std::int64_t produced_ = 0;
    std::uint32_t crc_ = 0xFFFFFFFFu;
    bool skipped_ = false;
};
