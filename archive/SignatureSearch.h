#pragma once

// Forward search of a stream for a 4-byte record signature. The stream is
// read in windows that overlap by 4 bytes, so a signature across two windows
// is still found; the last window is kept, so successive searches further on
// cost one pass over the file. The last answer is kept too: a search that
// starts between the last one's start and its hit (or anywhere after a start
// that found nothing) has that answer without reading the file again, so
// searches from one item after another cost one pass even when each runs far
// ahead (a data descriptor that never comes).

#include "archive/Streams.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class TSignatureSearch {
public:
    TSignatureSearch(TStream& stream, std::uint32_t signature, std::size_t windowSize);

    // Position of the first signature at or after start, or -1.
    std::int64_t Find(std::int64_t start);

private:
    std::int64_t Search(std::int64_t start);
    bool Load(std::int64_t position);

    TStream& stream_;
    std::array<std::uint8_t, 4> pattern_;
    std::size_t windowSize_;
    std::vector<std::uint8_t> window_; // sized at the first read
    std::int64_t windowStart_ = 0;
    std::int64_t windowLength_ = 0; // 0: nothing loaded
    std::int64_t lastStart_ = -1;   // the last search: from lastStart_ ...
    std::int64_t lastHit_ = -1;     // ... the first hit, or -1 for none to the end
};
