// Builds without libdeflate compute the CRC-32 with zlib.
#include "archive/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

void AccumulateCrc(std::uint32_t& crc, std::span<const std::uint8_t> bytes) {
    // zlib keeps the register complemented on both sides of the call.
    uLong value = ~crc & 0xFFFFFFFFu;
    while (!bytes.empty()) {
        const std::size_t piece =
            std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        value = crc32(value, bytes.data(), static_cast<uInt>(piece));
        bytes = bytes.subspan(piece);
    }
    crc = ~static_cast<std::uint32_t>(value);
}
