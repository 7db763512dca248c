#pragma once

// What decoding keeps from one item to the next while the archive is open:
// the input buffer, the two zlib streams (reset, not made again, per item), the
// fast decoder of whole items and
// the free memory that sizes the chunks. An item then costs no allocation,
// zero-filling, inflateInit or /proc/meminfo read.

#include "archive/ScratchBuffer.h"
#include "archive/WholeItemInflater.h"
#include "archive/ZlibInflater.h"

#include <cstdint>
#include <memory>
#include <optional>

class TChunkDecodeAhead;
class TItemPrefetch;
class TZFFileStream;

class TDecodeWorkspace {
public:
    TDecodeWorkspace();
    ~TDecodeWorkspace();
    TDecodeWorkspace(const TDecodeWorkspace&) = delete;
    TDecodeWorkspace& operator=(const TDecodeWorkspace&) = delete;

    // Compressed bytes of one chunk or block.
    TScratchBuffer Input;

    // A stream ready for a new item or block.
    TZlibInflater& Inflater(TZlibInflater::THeader header);

    // The fast decoder of an item read in one chunk.
    TWholeItemInflater& WholeItemInflater();

    // Decodes the run's next items, and the chunks of a large item, ahead
    // from the archive file, where that pays; kept until Release.
    void StartPrefetch(TZFFileStream& archive);
    // Nothing when no prefetch runs.
    TItemPrefetch* Prefetch() { return ahead_.get(); }
    TChunkDecodeAhead* ChunksAhead() { return chunks_.get(); }
    // No more reads of the archive, which is about to close.
    void StopPrefetch();

    // Read on first use after Release, then kept.
    std::optional<std::int64_t> FreeMemory();

    // Stops the prefetch, frees the buffers and streams and forgets the free
    // memory: the end of a run or of the archive.
    void Release();

private:
    std::optional<TZlibInflater> synthesised_;
    std::optional<TZlibInflater> inStream_;
    std::optional<TWholeItemInflater> wholeItem_;
    std::unique_ptr<TItemPrefetch> ahead_;
    std::unique_ptr<TChunkDecodeAhead> chunks_;
    std::optional<std::optional<std::int64_t>> free_;
};
