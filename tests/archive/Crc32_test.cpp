// The CRC-32 of item data, whichever library computes it, as zlib computes it.

#include "archive/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string_view>
#include <vector>

namespace {

// The register is updated in place across pieces, so the all-ones start and the final inversion
// are applied once for the whole input, not once per piece. pieceSize must be above 0, or the span
// would stop shrinking and the loop would not end.
std::uint32_t CrcOf(std::span<const std::uint8_t> bytes, std::size_t pieceSize) {
    std::uint32_t crc = 0xFFFFFFFFu;
    while (!bytes.empty()) {
        const std::size_t n = std::min(pieceSize, bytes.size());
        AccumulateCrc(crc, bytes.first(n));
        bytes = bytes.subspan(n);
    }
    return crc ^ 0xFFFFFFFFu;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Crc32, KnownValues) {
    EXPECT_EQ(CrcOf({}, 1), 0u);
    EXPECT_EQ(CrcOf(Bytes("123456789"), 9), 0xCBF43926u);
    EXPECT_EQ(CrcOf(Bytes("The quick brown fox jumps over the lazy dog"), 43), 0x414FA339u);
}

TEST(Crc32, PiecesOfAnySizeGiveZlibsValue) {
    std::vector<std::uint8_t> data(1 << 20);
    std::uint32_t x = 12345;
    for (std::uint8_t& b : data) {
        // The product wraps modulo 2^32. The top byte is used because the low bits of such a
        // generator repeat after short periods.
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    const auto expected = static_cast<std::uint32_t>(
        crc32(crc32(0, nullptr, 0), data.data(), static_cast<uInt>(data.size())));
    // Size 7 does not divide 1 MiB, so pieces start at shifting alignments and the last one has 4
    // bytes.
    for (const std::size_t pieceSize :
         {std::size_t{1} << 20, std::size_t{4096}, std::size_t{7}, std::size_t{1}}) {
        EXPECT_EQ(CrcOf(data, pieceSize), expected) << "pieces of " << pieceSize;
    }
}

} // namespace
