#pragma once

// What decoding keeps from one item to the next while the archive is open:
// the input buffer, the two zlib streams (reset, not made again, per item), the
// fast decoder of whole items and
// the free memory that sizes the chunks. An item then costs no allocation,
// zero-filling, inflateInit or /proc/meminfo read.

#include "archive/HelperThread.h"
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
    // from the archive file, where that pays; kept until Release. A thread
    // that cannot start is done without.
    void StartPrefetch(TZFFileStream& archive);
    // How those threads start (tests hand in their own); an empty one starts
    // none.
    void SetThreadStarter(TThreadStarter start) { start_ = std::move(start); }
    // Items decoded ahead since the workspace was made.
    std::uint64_t ItemsDecodedAhead() const;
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
    TThreadStarter start_ = StartThread;
    bool threadsFailed_ = false;     // a thread could not start: none is tried again
    std::uint64_t decodedAhead_ = 0; // by the prefetches released before
};
