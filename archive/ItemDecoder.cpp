#include "archive/ItemDecoder.h"

#include "archive/BlockLayout.h"
#include "archive/ChunkSizing.h"
#include "archive/ChunkSources.h"
#include "archive/Crc32.h"
#include "archive/DirEntry.h"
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
    TItemBytes bytes(archive_, dataStart_);
    if (item_.Flags & FlagEncrypted) {
        budget_ -= TPkwareDecryptor::HeaderLength;
        if (!ObtainPassword(local, bytes)) {
            return false;
        }
    }
    TZlibInflater& inflater = workspace_.Inflater(TZlibInflater::THeader::Synthesised);
    if (!inflater.Initialised()) {
        return false;
    }
    const TChunkPlan plan{
        budget_, item_.CompressedSize > 0 ? item_.UncompressedSize / item_.CompressedSize : 0,
        workspace_.FreeMemory()};
    if (item_.Method == MethodDeflated && TWholeItemSource::Suits(plan, item_.UncompressedSize)) {
        TWholeItemSource whole(bytes, plan,
                               workspace_.Input.Take(static_cast<std::size_t>(budget_)),
                               item_.UncompressedSize, workspace_.WholeItemInflater(), inflater);
        return Drain(whole);
    }
    // Never more than one block, and no more than the item holds.
    const std::span<std::uint8_t> input = workspace_.Input.Take(
        static_cast<std::size_t>(std::clamp<std::int64_t>(budget_, 0, chunks::BlockSize)));
    if (item_.Method == MethodStored) {
        TStoredSource stored(bytes, plan, input);
        return Drain(stored);
    }
    TInflateSource inflated(bytes, plan, input, inflater);
    return Drain(inflated);
}

bool TItemDecoder::ObtainPassword(const TLocalHeader& local, TItemBytes& bytes) {
    std::array<std::uint8_t, TPkwareDecryptor::HeaderLength> header{};
    if (!bytes.Read(header)) {
        return false;
    }
    // With a data descriptor the CRC is not known when the header is written,
    // so the time stands in for it (APPNOTE 6.1.6).
    const auto checkByte = static_cast<std::uint8_t>(
        (local.Flags & FlagDataDescriptor) ? local.ModTime >> 8 : local.Crc32 >> 24);
    TAnsiString password = host_.InitialPassword();
    for (;;) {
        TPkwareDecryptor candidate(password.Bytes());
        if (candidate.AcceptsHeader(header, checkByte)) {
            bytes.Decipher(candidate);
            return true;
        }
        if (!host_.AskPassword(password)) {
            skipped_ = true;
            return false;
        }
    }
}

bool TItemDecoder::DecodeBlocks() {
    TItemBytes bytes(archive_, dataStart_);
    std::array<std::uint8_t, blocklayout::HeaderLength> raw{};
    if (!bytes.Read(raw)) {
        return false;
    }
    consumed_ += blocklayout::HeaderLength;
    const blocklayout::THeader header = blocklayout::DecodeHeader(raw);
    if (header.Cipher != blocklayout::NotEnciphered) {
        // Enciphered blocks: the password is asked for, but this reader has no
        // cipher for them, so the item fails unless the request is cancelled.
        TAnsiString password = host_.InitialPassword();
        skipped_ = !host_.AskPassword(password);
        return false;
    }
    const std::int64_t whole = item_.UncompressedSize32 == zipformat::Unset32
                                   ? item_.UncompressedSize
                                   : header.TotalLength;
    const std::int64_t limit =
        directoryStart_ ? *directoryStart_ - dataStart_ : std::numeric_limits<std::int64_t>::max();
    TBlockSource blocks(bytes, header, whole, limit, item_.UncompressedSize, workspace_);
    return Drain(blocks);
}

bool TItemDecoder::Drain(IChunkSource& source) {
    const IChunkSource::TEmit emit = [this](std::span<const std::uint8_t> bytes) {
        return Emit(bytes);
    };
    while (source.HasMore()) {
        if (!host_.ReportProgress(consumed_, total_)) {
            return true; // cancelled: the size check fails the item
        }
        const std::optional<std::int64_t> taken = source.Next(emit);
        if (!taken) {
            return false;
        }
        consumed_ += *taken;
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
