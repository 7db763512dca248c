#pragma once

// What decoding keeps from one item to the next during a run: the input
// buffer, the two zlib streams (reset, not made again, per item), the fast
// decoder of whole items and the free memory that sizes the chunks. An item
// then costs no allocation, zero-filling, inflateInit or /proc/meminfo read.

#include "archive/ScratchBuffer.h"
#include "archive/WholeItemInflater.h"
#include "archive/ZlibInflater.h"

#include <cstdint>
#include <optional>

class TDecodeWorkspace {
public:
    // Compressed bytes of one chunk or block, or of an item held whole.
    TScratchBuffer Input;

    // A stream ready for a new item or block.
    TZlibInflater& Inflater(TZlibInflater::THeader header);

    // The fast decoder of an item held whole.
    TWholeItemInflater& WholeItemInflater();

    // Read on first use, then kept.
    std::optional<std::int64_t> FreeMemory();

private:
    std::optional<TZlibInflater> synthesised_;
    std::optional<TZlibInflater> inStream_;
    std::optional<TWholeItemInflater> wholeItem_;
    std::optional<std::optional<std::int64_t>> free_;
};
