#include "archive/ChunkSizing.h"

#include <gtest/gtest.h>

namespace {

struct TEstimateCase {
    std::int64_t Ratio;
    std::int64_t Length;
    std::int64_t Estimate;
};

// (ratio + 1) x (m + m/2 + 267), cut to 256, to the nearest power of two.
constexpr TEstimateCase EstimateCases[] = {
    {1, 1048576, 4194304}, // 3146240 -> 2^21.58 -> 2^22
    {0, 1048576, 2097152}, // 1573120 -> 2^20.58 -> 2^21
    {1, 100, 1024},        // 768 -> 2^9.58 -> 2^10
    {0, 1, 256},           // 268 -> 256
    {9, 512, 8192},        // 10 x 1035 = 10350 -> 10240 -> 2^13.3 -> 2^13
};

TEST(ChunkSizingTest, OutputEstimateFollowsTheFormula) {
    for (const TEstimateCase& c : EstimateCases) {
        EXPECT_EQ(chunks::OutputEstimate(c.Ratio, c.Length), c.Estimate)
            << c.Ratio << " x " << c.Length;
    }
}

TEST(ChunkSizingTest, AForgedRatioDoesNotOverflow) {
    EXPECT_EQ(chunks::OutputEstimate(std::int64_t{1} << 62, chunks::BlockSize),
              std::int64_t{1} << 62);
    EXPECT_EQ(chunks::OutputCapacity(std::int64_t{1} << 62, chunks::BlockSize), chunks::MaxPart);
}

// A small item claiming a huge size gets no more buffer than its bytes can
// inflate to; an honest ratio keeps its estimate.
TEST(ChunkSizingTest, TheOutputBufferIsNoLargerThanDeflateCanFill) {
    EXPECT_EQ(chunks::OutputCapacity(std::int64_t{1} << 40, 10), 1032 * 12 + 256);
    EXPECT_EQ(chunks::OutputCapacity(3, 1000), chunks::OutputEstimate(3, 1000));
}

TEST(ChunkSizingTest, ChunksHalveWhileTheEstimateTakesATwentiethOfFreeMemory) {
    constexpr std::int64_t MiB = 1048576;
    EXPECT_EQ(chunks::ChunkLength(3 * MiB, 1, 1024 * MiB), MiB);
    EXPECT_EQ(chunks::ChunkLength(1000, 1, 1024 * MiB), 1000); // the rest of the item
    // 4 MiB estimated for 1 MiB stored: 80 MiB free is one twentieth exactly, so halve.
    EXPECT_EQ(chunks::ChunkLength(3 * MiB, 1, 80 * MiB), MiB / 2);
    EXPECT_EQ(chunks::ChunkLength(3 * MiB, 1, 81 * MiB), MiB);
    // Halving stops below 512 bytes whatever the estimate.
    EXPECT_EQ(chunks::ChunkLength(3 * MiB, 1, 0), 256);
    EXPECT_EQ(chunks::ChunkLength(3 * MiB, 1, std::nullopt), MiB);
}

} // namespace
