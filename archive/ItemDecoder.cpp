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
    : archive_(archive), item_(item), directoryStart_(directoryStart), host_(host),
      workspace_(workspace) {}

bool TItemDecoder::Decode() {
    localHeaderOffset_ = archive_.Position();
    const TLocalHeader local = ReadLocalHeader();
    // The local header's own lengths: they may differ from the central ones.
    archive_.Seek(local.NameLength + local.ExtraLength, TSeekOrigin::soCurrent);
    dataStart_ = archive_.Position();
    budget_ = item_.CompressedSize;
    if (directoryStart_ && dataStart_ + budget_ > *directoryStart_) {
        budget_ = *directoryStart_ - dataStart_;
    }
    total_ = budget_;
    bool result = DecodeByMethod(local);
    result = result && produced_ == item_.UncompressedSize;
    if (result && !skipped_) {
        result = (crc_ ^ 0xFFFFFFFFu) == item_.Crc32;
    }
    return result;
}

TItemDecoder::TLocalHeader TItemDecoder::ReadLocalHeader() {
    // A short read here is the stream's own error, not an archive error: it
    // ends the run.
    std::array<std::uint8_t, zipformat::LocalHeaderLen> raw{};
    ReadBuffer(archive_, raw);
    return zipformat::DecodeLocalHeader(raw);
}

bool TItemDecoder::DecodeByMethod(const TLocalHeader& local) {
    switch (item_.Method) {
    case MethodStored:
    case MethodDeflated:
        return DecodeChunks(local);
    case MethodDeflate64:
        throw EZFException(nativeerror::Deflate64);
    default:
        // Newer methods are taken for the component's own block layout.
        return item_.VersionNeeded > 10 && DecodeBlocks();
    }
}

bool TItemDecoder::DecodeChunks(const TLocalHeader& local) {
    std::optional<TPkwareDecryptor> keys;
    if (item_.Flags & FlagEncrypted) {
        budget_ -= TPkwareDecryptor::HeaderLength;
        if (!ObtainPassword(local, keys)) {
            return false;
        }
    }
    TZlibInflater& inflater = workspace_.Inflater(TZlibInflater::THeader::Synthesised);
    if (!inflater.Initialised()) {
        return false;
    }
    // Never more than one block, and no more than the item holds.
    const std::span<std::uint8_t> input = workspace_.Input.Take(
        static_cast<std::size_t>(std::clamp<std::int64_t>(budget_, 0, chunks::BlockSize)));
    const std::optional<std::int64_t> freeMemory = workspace_.FreeMemory();
    const std::int64_t ratio =
        item_.CompressedSize > 0 ? item_.UncompressedSize / item_.CompressedSize : 0;
    const TZlibInflater::TSink sink = [this](std::span<const std::uint8_t> bytes) {
        return Emit(bytes);
    };
    if (!keys) {
        if (const std::optional<bool> ahead =
                DecodeChunksAhead(inflater, input, ratio, freeMemory)) {
            return *ahead;
        }
    }
    while (consumed_ < budget_) {
        if (!host_.ReportProgress(consumed_, total_)) {
            return true; // cancelled: the size check fails the item
        }
        const std::int64_t n = chunks::ChunkLength(budget_ - consumed_, ratio, freeMemory);
        const auto capacity = static_cast<std::size_t>(chunks::OutputCapacity(ratio, n));
        if (!keys && item_.Method == MethodDeflated) {
            if (const std::optional<bool> ahead = TakeDecodedAhead(n)) {
                if (!*ahead) {
                    return false;
                }
                consumed_ += n;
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
        if (item_.Method == MethodStored) {
            decoded = Emit(chunk);
        } else if (const std::optional<bool> whole = DecodeWholeItem(chunk)) {
            decoded = *whole;
        } else {
            decoded = inflater.Feed(chunk, capacity, sink);
        }
        if (!decoded) {
            return false;
        }
        consumed_ += n;
    }
    return true;
}

std::optional<bool> TItemDecoder::DecodeChunksAhead(TZlibInflater& inflater,
                                                    std::span<std::uint8_t> input,
                                                    std::int64_t ratio,
                                                    std::optional<std::int64_t> freeMemory) {
    using TStepKind = TChunkDecodeAhead::TStepKind;
    TChunkDecodeAhead* ahead = workspace_.ChunksAhead();
    // An item read in one chunk has nothing to overlap with its own writes.
    if (ahead == nullptr || consumed_ != 0 ||
        chunks::ChunkLength(budget_, ratio, freeMemory) >= budget_ ||
        !ahead->Begin({dataStart_, budget_, item_.Method == MethodDeflated, ratio, freeMemory},
                      inflater)) {
        return std::nullopt;
    }
    struct TEndItem {
        TChunkDecodeAhead& Ahead;
        ~TEndItem() { Ahead.End(); }
    } const endItem{*ahead};
    while (consumed_ < budget_) {
        if (!host_.ReportProgress(consumed_, total_)) {
            return true; // cancelled: the size check fails the item
        }
        const std::int64_t n = chunks::ChunkLength(budget_ - consumed_, ratio, freeMemory);
        for (TChunkDecodeAhead::TStep step = ahead->Next(); step.Kind != TStepKind::ChunkEnd;
             step = ahead->Next()) {
            if (step.Kind == TStepKind::Part) {
                if (!Emit(step.Bytes)) {
                    archive_.Seek(n, TSeekOrigin::soCurrent);
                    return false;
                }
            } else if (step.Kind == TStepKind::ChunkFailed) {
                archive_.Seek(n, TSeekOrigin::soCurrent);
                return false;
            } else {
                // The thread could not read the chunk: reading it here ends
                // as it would have without the thread.
                ReadExactly(input.first(static_cast<std::size_t>(n)));
                return false;
            }
        }
        // The chunk was read on the thread: the archive moves past it.
        archive_.Seek(n, TSeekOrigin::soCurrent);
        consumed_ += n;
    }
    return true;
}

std::optional<bool> TItemDecoder::TakeDecodedAhead(std::int64_t n) {
    TItemPrefetch* prefetch = workspace_.Prefetch();
    if (prefetch == nullptr || consumed_ != 0 || n != budget_) {
        return std::nullopt;
    }
    const std::optional<std::span<const std::uint8_t>> decoded =
        prefetch->Take(localHeaderOffset_, dataStart_, n, item_.UncompressedSize);
    if (!decoded) {
        return std::nullopt;
    }
    // The bytes were read on the prefetch thread: the archive moves past them.
    archive_.Seek(n, TSeekOrigin::soCurrent);
    return Emit(*decoded);
}

std::optional<bool> TItemDecoder::DecodeWholeItem(std::span<const std::uint8_t> chunk) {
    // Only an item whose data is all in this chunk, so that the events and
    // the writes keep their order.
    if (consumed_ != 0 || std::ssize(chunk) != budget_) {
        return std::nullopt;
    }
    const std::optional<std::span<const std::uint8_t>> decoded =
        workspace_.WholeItemInflater().Decode(chunk, item_.UncompressedSize);
    if (!decoded) {
        return std::nullopt;
    }
    return Emit(*decoded);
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
    std::string password = host_.InitialPassword();
    for (;;) {
        TPkwareDecryptor candidate(password);
        if (candidate.AcceptsHeader(header, checkByte)) {
            keys.emplace(candidate);
            return true;
        }
        if (!host_.AskPassword(password)) {
            skipped_ = true;
            return false;
        }
    }
}

bool TItemDecoder::DecodeBlocks() {
    std::array<std::uint8_t, blocklayout::HeaderLength> raw{};
    if (!ReadExactly(raw)) {
        return false;
    }
    consumed_ += blocklayout::HeaderLength;
    const blocklayout::THeader header = blocklayout::DecodeHeader(raw);
    if (header.Cipher != blocklayout::NotEnciphered) {
        // Enciphered blocks: the password is asked for, but this reader has no
        // cipher for them, so the item fails unless the request is cancelled.
        std::string password = host_.InitialPassword();
        skipped_ = !host_.AskPassword(password);
        return false;
    }
    const std::uint32_t count = header.Count;
    const bool compressible = header.Byte20 == 0;
    const bool zlibBlocks = header.ZlibBlocks != 0;
    const std::int64_t limit =
        directoryStart_ ? *directoryStart_ - dataStart_ : std::numeric_limits<std::int64_t>::max();
    for (std::uint32_t i = 1; i <= count && i != 0; ++i) {
        if (!host_.ReportProgress(consumed_, total_)) {
            return true;
        }
        std::array<std::uint8_t, blocklayout::BlockLengthLength> length{};
        // The count comes from the archive: every block, its length included,
        // must lie before the directory, so a forged count ends there.
        if (std::ssize(length) > limit - consumed_ || !ReadExactly(length)) {
            return false;
        }
        consumed_ += std::ssize(length);
        const std::int64_t L = TByteCursor(length).U32();
        if (L > limit - consumed_) {
            return false;
        }
        const std::span<std::uint8_t> block = workspace_.Input.Take(static_cast<std::size_t>(L));
        if (!ReadExactly(block)) {
            return false;
        }
        consumed_ += L;
        std::int64_t expected = header.BlockSize;
        if (i == count) {
            const std::int64_t whole = item_.UncompressedSize32 == zipformat::Unset32
                                           ? item_.UncompressedSize
                                           : header.TotalLength;
            expected = whole - produced_;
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
    TZlibInflater& inflater = workspace_.Inflater(TZlibInflater::THeader::InStream);
    std::int64_t capacity = expected > 0 ? expected : RoundUp256(std::ssize(block));
    capacity =
        std::min({capacity, chunks::MaxOutputBuffer, chunks::InflateBound(std::ssize(block))});
    const std::int64_t before = produced_;
    const bool fed =
        inflater.Feed(block, static_cast<std::size_t>(capacity),
                      [this](std::span<const std::uint8_t> bytes) { return Emit(bytes); });
    return fed && inflater.Ended() && produced_ > before;
}

bool TItemDecoder::ReadExactly(std::span<std::uint8_t> into) {
    while (!into.empty()) {
        const std::int64_t got = archive_.Read(into.data(), std::ssize(into));
        if (got <= 0) {
            return false;
        }
        into = into.subspan(static_cast<std::size_t>(got));
    }
    return true;
}

bool TItemDecoder::Emit(std::span<const std::uint8_t> bytes) {
    // Never more than the declared size: a forged size cannot fill the disk.
    if (std::ssize(bytes) > item_.UncompressedSize - produced_) {
        return false;
    }
    // Checked and written in parts that stay in the processor's cache from
    // the CRC-32 to the copy into the file: copying a whole 1 MiB chunk of a
    // stored item took the kernel twice as long.
    while (!bytes.empty()) {
        const std::span<const std::uint8_t> part =
            bytes.first(std::min<std::size_t>(bytes.size(), chunks::MaxPart));
        AccumulateCrc(crc_, part);
        if (!host_.WriteDecoded(part)) {
            return false;
        }
        produced_ += std::ssize(part);
        bytes = bytes.subspan(part.size());
    }
    return true;
}
