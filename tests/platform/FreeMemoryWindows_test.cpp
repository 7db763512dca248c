// The free memory that sizes decoding's buffers, under a 32-bit program on a
// machine with more memory than a 32-bit address space (WOW64).
#include "platform/FreeMemory.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(FreeMemoryWindowsTest, NeverMoreThanTheProcessCanAddress) {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    const std::int64_t free = platform::FreePhysicalMemory().value_or(-1);
    EXPECT_GT(free, 0);
    EXPECT_LE(free, static_cast<std::int64_t>(status.ullAvailVirtual));
    EXPECT_LE(free, static_cast<std::int64_t>(status.ullAvailPhys));
    if (sizeof(void*) == 4) {
        EXPECT_LE(free, std::int64_t{4} << 30) << "a 32-bit process has at most 4 GiB";
    }
}

} // namespace
