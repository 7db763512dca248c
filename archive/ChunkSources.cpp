/*
 * Reads an item's compressed bytes piece by piece and hands the decoded parts to the loop's emit.
 * In the chunked sources Next sizes and reads a chunk, and the source's own Decode copies it,
 * inflates it or waits for the rest; TBlockSource instead follows the lengths stored before its
 * blocks. A failed read, a failed decode and a refused part all come back as an empty result.
 */
#include "archive/ChunkSources.h"

#include "archive/ByteCursor.h"
#include "archive/ChunkSizing.h"
#include "archive/DecodeWorkspace.h"

#include <algorithm>
#include <array>

namespace {

std::int64_t RoundUp256(std::int64_t n) {
    // 1 and 256 give 256, 257 gives 512, and 0 stays 0.
    return (n + 255) / 256 * 256;
}

} // namespace

std::optional<std::int64_t> TChunkedSource::Next(const TEmit& emit) {
    const std::int64_t n =
        chunks::ChunkLength(plan_.Budget - consumed_, plan_.Ratio, plan_.FreeMemory);
    // A source that keeps its chunks gets them one behind the other, so the item ends up in one
    // piece: after a first chunk of 1048576 bytes the second is read at that offset. The others
    // reuse the front of the buffer.
    const std::span<std::uint8_t> chunk = input_.subspan(
        keepsChunks_ ? static_cast<std::size_t>(consumed_) : 0, static_cast<std::size_t>(n));
    if (!bytes_.Read(chunk) || !Decode(chunk, emit)) {
        return std::nullopt;
    }
    // Counted only after Decode, so a failed chunk leaves consumed_ at its start.
    consumed_ += n;
    return n;
}

bool TStoredSource::Decode(std::span<const std::uint8_t> chunk, const TEmit& emit) {
    return emit(chunk);
}

bool TInflateSource::Decode(std::span<const std::uint8_t> chunk, const TEmit& emit) {
    const auto capacity =
        static_cast<std::size_t>(chunks::OutputCapacity(Plan().Ratio, std::ssize(chunk)));
    return inflater_.Feed(chunk, capacity, emit);
}

bool TWholeItemSource::Suits(const TChunkPlan& plan, std::int64_t expectedSize) {
    // The last condition turns away an item whose first chunk would be shortened for lack of free
    // memory. An empty item or a negative expected size does not suit either.
    return TWholeItemInflater::DecodesWhole() && plan.Budget > 0 &&
           plan.Budget <= chunks::MaxWholeItemInput && expectedSize >= 0 &&
           expectedSize <= chunks::MaxOutputBuffer &&
           chunks::ChunkLength(plan.Budget, plan.Ratio, plan.FreeMemory) ==
               std::min(plan.Budget, chunks::BlockSize);
}

bool TWholeItemSource::Decode(std::span<const std::uint8_t> chunk, const TEmit& emit) {
    const std::span<const std::uint8_t> data =
        Input().first(static_cast<std::size_t>(Plan().Budget));
    // The chunk lies inside Input, so the last one is known by ending where the item's data ends.
    // Earlier chunks succeed without emitting anything.
    if (chunk.data() + chunk.size() != data.data() + data.size()) {
        return true; // not the last chunk yet
    }
    if (const std::optional<std::span<const std::uint8_t>> decoded =
            fast_.Decode(data, expectedSize_)) {
        return emit(*decoded);
    }
    // Where the fast decoder gives no result, zlib takes the whole item from its first byte.
    // Nothing has been emitted by then, so no part is written twice.
    const auto capacity =
        static_cast<std::size_t>(chunks::OutputCapacity(Plan().Ratio, std::ssize(data)));
    return inflater_.Feed(data, capacity, emit);
}

TBlockSource::TBlockSource(TItemBytes& bytes, const blocklayout::THeader& header,
                           std::int64_t whole, std::int64_t limit, std::int64_t declared,
                           TDecodeWorkspace& workspace)
    : bytes_(bytes), header_(header), whole_(whole), limit_(limit), declared_(declared),
      workspace_(workspace) {}

std::optional<std::int64_t> TBlockSource::Next(const TEmit& emit) {
    std::array<std::uint8_t, blocklayout::BlockLengthLength> length{};
    // The count comes from the archive: every block, its length included,
    // must lie before the directory, so a forged count ends there.
    if (std::ssize(length) > limit_ - consumed_ || !bytes_.Read(length)) {
        return std::nullopt;
    }
    consumed_ += std::ssize(length);
    const std::int64_t size = TByteCursor(length).U32();
    if (size > limit_ - consumed_) {
        return std::nullopt;
    }
    // The block at which next_ equals the count is expected to hold what is left: with 2500 bytes
    // in all, blocks of 1000 and a count of 3, that is 2500 - 2000 = 500.
    const std::int64_t expected = next_ == header_.Count ? whole_ - produced_ : header_.BlockSize;
    ++next_;
    // Counts the decoded bytes before passing them on; the last block's expected length and the
    // checks in Decode rest on produced_.
    const TEmit counted = [this, &emit](std::span<const std::uint8_t> part) {
        produced_ += std::ssize(part);
        return emit(part);
    };
    if (!Decode(size, expected, counted)) {
        return std::nullopt;
    }
    consumed_ += size;
    // The stored length counts as taken too: a block of 100 bytes answers 104.
    return std::ssize(length) + size;
}

bool TBlockSource::Decode(std::int64_t length, std::int64_t expected, const TEmit& emit) {
    if (header_.ZlibBlocks == 0) {
        // A stored block that is not its expected length, or that would pass
        // the item's size, fails before any of it is written.
        return length == expected && length <= declared_ - produced_ && ReadPieces(length, emit);
    }
    if (header_.Byte20 != 0) {
        return false;
    }
    // Each block is a whole zlib stream, header and check value included.
    TZlibInflater& inflater = workspace_.Inflater(TZlibInflater::THeader::InStream);
    // Without an expected length the compressed one, rounded up, has to serve. The result is then
    // capped, so an expected 1048576 becomes 262144 at most.
    std::int64_t capacity = expected > 0 ? expected : RoundUp256(length);
    capacity = std::min({capacity, chunks::MaxPart, chunks::InflateBound(length)});
    const std::int64_t before = produced_;
    const TEmit inflate = [&inflater, capacity, &emit](std::span<const std::uint8_t> piece) {
        return inflater.Feed(piece, static_cast<std::size_t>(capacity), emit);
    };
    // The stream must have reached its end and given at least one byte, so a block cut short fails
    // even when all its pieces were accepted.
    return ReadPieces(length, inflate) && inflater.Ended() && produced_ > before;
}

bool TBlockSource::ReadPieces(std::int64_t length, const TEmit& take) {
    // One buffer of at most 1048576 bytes serves all pieces, so take must be done with a piece
    // when it returns. A block of 2500000 bytes passes as two full pieces and one of 402848; a
    // length of 0 succeeds without calling take.
    const std::span<std::uint8_t> buffer = workspace_.Input.Take(
        static_cast<std::size_t>(std::min<std::int64_t>(length, chunks::BlockSize)));
    while (length > 0) {
        const std::span<std::uint8_t> piece = buffer.first(
            static_cast<std::size_t>(std::min<std::int64_t>(length, std::ssize(buffer))));
        if (!bytes_.Read(piece) || !take(piece)) {
            return false;
        }
        length -= std::ssize(piece);
    }
    return true;
}
