// Builds without libdeflate compute the Adler-32 with zlib.
#include "archive/Adler32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

std::uint32_t AccumulateAdler(std::uint32_t adler, std::span<const std::uint8_t> bytes) {
    uLong value = adler;
    // An empty span returns adler unchanged; zlib itself would answer 1 for a null buffer.
    while (!bytes.empty()) {
        // uInt can be narrower than size_t, so long spans go in pieces.
        const std::size_t piece =
            std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        value = adler32(value, bytes.data(), static_cast<uInt>(piece));
        bytes = bytes.subspan(piece);
    }
    return static_cast<std::uint32_t>(value);
}
