/*
 * Works out how many compressed bytes to read at a time and how large a buffer to decode them
 * into, as plain arithmetic without state.
 */
#include "archive/ChunkSizing.h"

#include <algorithm>
#include <cmath>

namespace chunks {

std::int64_t OutputEstimate(std::int64_t ratio, std::int64_t m) {
    // Floating point: a forged ratio must not overflow the product.
    double x = (static_cast<double>(ratio) + 1.0) * static_cast<double>(m + m / 2 + 267);
    // Ratio 3 with a full block gives 6292524, cut to 6292480; its log2, about 22.6, rounds to 23,
    // so the estimate is 8 MiB.
    x = std::max(256.0, x - std::fmod(x, 256.0));
    const double exponent = std::min(62.0, std::round(std::log2(x)));
    return std::int64_t{1} << static_cast<int>(exponent);
}

std::int64_t ChunkLength(std::int64_t remaining, std::int64_t ratio,
                         std::optional<std::int64_t> freeMemory) {
    std::int64_t m = std::min(BlockSize, remaining);
    if (!freeMemory) {
        return m;
    }
    // With 100 MiB free the limit is 5 MiB: at ratio 3 a full block (8 MiB) is halved once, to an
    // estimate of 4 MiB.
    while (m >= 512 && OutputEstimate(ratio, m) >= *freeMemory / 20) {
        m /= 2;
    }
    return m;
}

std::int64_t InflateBound(std::int64_t n) {
    return MaxInflationRatio * (n + 2) + 256;
}

std::int64_t OutputCapacity(std::int64_t ratio, std::int64_t n) {
    return std::min({OutputEstimate(ratio, n), MaxOutputBuffer, MaxPart, InflateBound(n)});
}

} // namespace chunks
