// The decoder's scratch buffers take the whole size LargeBlockSize reports as
// theirs: every byte of it must be writable, whatever the size asked for.

#include "platform/LargeBlock.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(LargeBlockTest, EveryReportedByteIsWritable) {
    constexpr std::size_t KiB = 1024;
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, 256 * KiB - 1, 256 * KiB,
                                   1024 * KiB + 1, 5 * 1024 * KiB}) {
        const std::size_t whole = platform::LargeBlockSize(size);
        EXPECT_GE(whole, size) << size;
        const platform::TLargeBlock block = platform::AllocateLargeBlock(size);
        ASSERT_NE(block.get(), nullptr) << size;
        std::memset(block.get(), 0xA5, whole);
        if (whole > 0) {
            EXPECT_EQ(block[whole - 1], 0xA5) << size;
        }
    }
}
