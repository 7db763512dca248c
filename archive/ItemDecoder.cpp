#include "archive/ItemDecoder.h"

#include "archive/BlockLayout.h"
#include "archive/ByteCursor.h"
#include "archive/ChunkDecodeAhead.h"
#include "archive/ChunkSizing.h"
#include "archive/Crc32.h"
#include "archive/DirEntry.h"
#include "archive/ItemPrefetch.h"
#include "archive/StreamIO.h"
#include "archive/ZFException.h"
#include "archive/ZlibInflater.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

using zipformat::FlagDataDescriptor;
using zipformat::FlagEncrypted;

using zipformat::MethodDeflate64;
using zipformat::MethodDeflated;
using zipformat::MethodStored;

std::int64_t RoundUp256(std::int64_t n) {
    return (n + 255) / 256 * 256;
}

} // namespace

TItemDataInfo DataInfoOf(const TDirEntry& item) {
    TItemDataInfo info;
    info.Flags = item.Flags;
    info.Method = item.Method;
    info.VersionNeeded = item.VersionNeeded;
    info.Crc32 = item.Crc32;
    info.UncompressedSize32 = item.UncompressedSize;
    info.CompressedSize = item.EffectiveCompressedSize();
    info.UncompressedSize = item.EffectiveUncompressedSize();
    return info;
}

TItemDecoder::TItemDecoder(TStream& archive, const TItemDataInfo& item,
                           std::optional<std::int64_t> directoryStart, IItemDecodeHost& host,
                           TDecodeWorkspace& workspace)
    : FArchive(archive), FItem(item), FDirectoryStart(directoryStart), FHost(host),
      FWorkspace(workspace) {}

bool TItemDecoder::Decode() {
    FLocalHeaderOffset = FArchive.Position();
    const TLocalHeader local = ReadLocalHeader();
    // The local header's own lengths: they may differ from the central ones.
    FArchive.Seek(local.NameLength + local.ExtraLength, TSeekOrigin::soCurrent);
    FDataStart = FArchive.Position();
    FBudget = FItem.CompressedSize;
    if (FDirectoryStart && FDataStart + FBudget > *FDirectoryStart) {
        FBudget = *FDirectoryStart - FDataStart;
    }
    FTotal = FBudget;
    bool result = DecodeByMethod(local);
    result = result && FProduced == FItem.UncompressedSize;
    if (result && !FSkipped) {
        result = (FCrc ^ 0xFFFFFFFFu) == FItem.Crc32;
    }
    return result;
}

TItemDecoder::TLocalHeader TItemDecoder::ReadLocalHeader() {
    // A short read here is the stream's own error, not an archive error: it
    // ends the run.
    std::array<std::uint8_t, zipformat::LocalHeaderLen> raw{};
    ReadBuffer(FArchive, raw);
    return zipformat::DecodeLocalHeader(raw);
}

bool TItemDecoder::DecodeByMethod(const TLocalHeader& local) {
    switch (FItem.Method) {
    case MethodStored:
    case MethodDeflated:
        return DecodeChunks(local);
    case MethodDeflate64:
        throw EZFException(55);
    default:
        // Newer methods are taken for the component's own block layout.
        return FItem.VersionNeeded > 10 && DecodeBlocks();
    }
}

bool TItemDecoder::DecodeChunks(const TLocalHeader& local) {
    std::optional<TPkwareDecryptor> keys;
    if (FItem.Flags & FlagEncrypted) {
        FBudget -= TPkwareDecryptor::HeaderLength;
        if (!ObtainPassword(local, keys)) {
            return false;
        }
    }
    TZlibInflater& inflater = FWorkspace.Inflater(TZlibInflater::THeader::Synthesised);
    if (!inflater.Initialised()) {
        return false;
    }
    // Never more than one block, and no more than the item holds.
    const std::span<std::uint8_t> input = FWorkspace.Input.Take(
        static_cast<std::size_t>(std::clamp<std::int64_t>(FBudget, 0, chunks::BlockSize)));
    const std::optional<std::int64_t> freeMemory = FWorkspace.FreeMemory();
    const std::int64_t ratio =
        FItem.CompressedSize > 0 ? FItem.UncompressedSize / FItem.CompressedSize : 0;
    const TZlibInflater::TSink sink = [this](std::span<const std::uint8_t> bytes) {
        return Emit(bytes);
    };
    if (!keys) {
        if (const std::optional<bool> ahead =
                DecodeChunksAhead(inflater, input, ratio, freeMemory)) {
            return *ahead;
        }
    }
    while (FConsumed < FBudget) {
        if (!FHost.ReportProgress(FConsumed, FTotal)) {
            return true; // cancelled: the size check fails the item
        }
        const std::int64_t n = chunks::ChunkLength(FBudget - FConsumed, ratio, freeMemory);
        const auto capacity = static_cast<std::size_t>(chunks::OutputCapacity(ratio, n));
        if (!keys && FItem.Method == MethodDeflated) {
            if (const std::optional<bool> ahead = TakeDecodedAhead(n, capacity, sink)) {
                if (!*ahead) {
                    return false;
                }
                FConsumed += n;
                continue;
            }
        }
        const std::span<std::uint8_t> chunk = input.first(static_cast<std::size_t>(n));
        if (!ReadExactly(chunk)) {
            return false;
        }
        if (keys) {
            keys->Decrypt(chunk);
        }
        bool decoded = false;
        if (FItem.Method == MethodStored) {
            decoded = Emit(chunk);
        } else if (const std::optional<bool> whole = DecodeWholeItem(chunk, capacity, sink)) {
            decoded = *whole;
        } else {
            decoded = inflater.Feed(chunk, capacity, sink);
        }
        if (!decoded) {
            return false;
        }
        FConsumed += n;
    }
    return true;
}

std::optional<bool> TItemDecoder::DecodeChunksAhead(TZlibInflater& inflater,
                                                    std::span<std::uint8_t> input,
                                                    std::int64_t ratio,
                                                    std::optional<std::int64_t> freeMemory) {
    using TStepKind = TChunkDecodeAhead::TStepKind;
    TChunkDecodeAhead* ahead = FWorkspace.ChunksAhead();
    // An item read in one chunk has nothing to overlap with its own writes.
    if (ahead == nullptr || FConsumed != 0 ||
        chunks::ChunkLength(FBudget, ratio, freeMemory) >= FBudget ||
        !ahead->Begin({FDataStart, FBudget, FItem.Method == MethodDeflated, ratio, freeMemory},
                      inflater)) {
        return std::nullopt;
    }
    struct TEndItem {
        TChunkDecodeAhead& Ahead;
        ~TEndItem() { Ahead.End(); }
    } const endItem{*ahead};
    while (FConsumed < FBudget) {
        if (!FHost.ReportProgress(FConsumed, FTotal)) {
            return true; // cancelled: the size check fails the item
        }
        const std::int64_t n = chunks::ChunkLength(FBudget - FConsumed, ratio, freeMemory);
        for (TChunkDecodeAhead::TStep step = ahead->Next(); step.Kind != TStepKind::ChunkEnd;
             step = ahead->Next()) {
            if (step.Kind == TStepKind::Part) {
                if (!Emit(step.Bytes)) {
                    FArchive.Seek(n, TSeekOrigin::soCurrent);
                    return false;
                }
            } else if (step.Kind == TStepKind::ChunkFailed) {
                FArchive.Seek(n, TSeekOrigin::soCurrent);
                return false;
            } else {
                // The thread could not read the chunk: reading it here ends
                // as it would have without the thread.
                ReadExactly(input.first(static_cast<std::size_t>(n)));
                return false;
            }
        }
        // The chunk was read on the thread: the archive moves past it.
        FArchive.Seek(n, TSeekOrigin::soCurrent);
        FConsumed += n;
    }
    return true;
}

std::optional<bool> TItemDecoder::TakeDecodedAhead(std::int64_t n, std::size_t capacity,
                                                   const TZlibInflater::TSink& sink) {
    TItemPrefetch* prefetch = FWorkspace.Prefetch();
    if (prefetch == nullptr || FConsumed != 0 || n != FBudget) {
        return std::nullopt;
    }
    const std::optional<std::span<const std::uint8_t>> decoded =
        prefetch->Take(FLocalHeaderOffset, FDataStart, n, FItem.UncompressedSize);
    if (!decoded) {
        return std::nullopt;
    }
    // The bytes were read on the prefetch thread: the archive moves past them.
    FArchive.Seek(n, TSeekOrigin::soCurrent);
    return HandInPieces(*decoded, capacity, sink);
}

std::optional<bool> TItemDecoder::DecodeWholeItem(std::span<const std::uint8_t> chunk,
                                                  std::size_t capacity,
                                                  const TZlibInflater::TSink& sink) {
    // Only an item whose data is all in this chunk, so that the events and
    // the writes keep their order.
    if (FConsumed != 0 || std::ssize(chunk) != FBudget) {
        return std::nullopt;
    }
    return FWorkspace.WholeItemInflater().Inflate(chunk, FItem.UncompressedSize, capacity, sink);
}

bool TItemDecoder::ObtainPassword(const TLocalHeader& local,
                                  std::optional<TPkwareDecryptor>& keys) {
    std::array<std::uint8_t, TPkwareDecryptor::HeaderLength> header{};
    if (!ReadExactly(header)) {
        return false;
    }
    // With a data descriptor the CRC is not known when the header is written,
    // so the time stands in for it (APPNOTE 6.1.6).
    const auto checkByte = static_cast<std::uint8_t>(
        (local.Flags & FlagDataDescriptor) ? local.ModTime >> 8 : local.Crc32 >> 24);
    std::string password = FHost.InitialPassword();
    for (;;) {
        TPkwareDecryptor candidate(password);
        if (candidate.AcceptsHeader(header, checkByte)) {
            keys.emplace(candidate);
            return true;
        }
        if (!FHost.AskPassword(password)) {
            FSkipped = true;
            return false;
        }
    }
}

bool TItemDecoder::DecodeBlocks() {
    std::array<std::uint8_t, blocklayout::HeaderLength> raw{};
    if (!ReadExactly(raw)) {
        return false;
    }
    FConsumed += blocklayout::HeaderLength;
    const blocklayout::THeader header = blocklayout::DecodeHeader(raw);
    if (header.Cipher != blocklayout::NotEnciphered) {
        // Enciphered blocks: the password is asked for, but this reader has no
        // cipher for them, so the item fails unless the request is cancelled.
        std::string password = FHost.InitialPassword();
        FSkipped = !FHost.AskPassword(password);
        return false;
    }
    const std::uint32_t count = header.Count;
    const bool compressible = header.Byte20 == 0;
    const bool zlibBlocks = header.ZlibBlocks != 0;
    const std::int64_t limit =
        FDirectoryStart ? *FDirectoryStart - FDataStart : std::numeric_limits<std::int64_t>::max();
    for (std::uint32_t i = 1; i <= count && i != 0; ++i) {
        if (!FHost.ReportProgress(FConsumed, FTotal)) {
            return true;
        }
        std::array<std::uint8_t, blocklayout::BlockLengthLength> length{};
        // The count comes from the archive: every block, its length included,
        // must lie before the directory, so a forged count ends there.
        if (std::ssize(length) > limit - FConsumed || !ReadExactly(length)) {
            return false;
        }
        FConsumed += std::ssize(length);
        const std::int64_t L = TByteCursor(length).U32();
        if (L > limit - FConsumed) {
            return false;
        }
        const std::span<std::uint8_t> block = FWorkspace.Input.Take(static_cast<std::size_t>(L));
        if (!ReadExactly(block)) {
            return false;
        }
        FConsumed += L;
        std::int64_t expected = header.BlockSize;
        if (i == count) {
            const std::int64_t whole = FItem.UncompressedSize32 == zipformat::Unset32
                                           ? FItem.UncompressedSize
                                           : header.TotalLength;
            expected = whole - FProduced;
        }
        if (!DecodeBlock(block, expected, zlibBlocks, compressible)) {
            return false;
        }
    }
    return true;
}

bool TItemDecoder::DecodeBlock(std::span<const std::uint8_t> block, std::int64_t expected,
                               bool zlibBlocks, bool compressible) {
    if (!zlibBlocks) {
        return static_cast<std::int64_t>(block.size()) == expected && Emit(block);
    }
    if (!compressible) {
        return false;
    }
    // Each block is a whole zlib stream, header and check value included.
    TZlibInflater& inflater = FWorkspace.Inflater(TZlibInflater::THeader::InStream);
    std::int64_t capacity = expected > 0 ? expected : RoundUp256(std::ssize(block));
    capacity =
        std::min({capacity, chunks::MaxOutputBuffer, chunks::InflateBound(std::ssize(block))});
    const std::int64_t before = FProduced;
    const bool fed =
        inflater.Feed(block, static_cast<std::size_t>(capacity),
                      [this](std::span<const std::uint8_t> bytes) { return Emit(bytes); });
    return fed && inflater.Ended() && FProduced > before;
}

bool TItemDecoder::ReadExactly(std::span<std::uint8_t> into) {
    while (!into.empty()) {
        const std::int64_t got = FArchive.Read(into.data(), std::ssize(into));
        if (got <= 0) {
            return false;
        }
        into = into.subspan(static_cast<std::size_t>(got));
    }
    return true;
}

bool TItemDecoder::Emit(std::span<const std::uint8_t> bytes) {
    // Never more than the declared size: a forged size cannot fill the disk.
    if (std::ssize(bytes) > FItem.UncompressedSize - FProduced) {
        return false;
    }
    // Checked and written in parts that stay in the processor's cache from
    // the CRC-32 to the copy into the file: copying a whole 1 MiB chunk of a
    // stored item took the kernel twice as long.
    while (!bytes.empty()) {
        const std::span<const std::uint8_t> part =
            bytes.first(std::min<std::size_t>(bytes.size(), chunks::MaxPart));
        AccumulateCrc(FCrc, part);
        if (!FHost.WriteDecoded(part)) {
            return false;
        }
        FProduced += std::ssize(part);
        bytes = bytes.subspan(part.size());
    }
    return true;
}
