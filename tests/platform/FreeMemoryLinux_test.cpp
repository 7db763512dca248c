/*
 * Picks MemAvailable out of memory text, ignoring MemTotal and MemFree, and gives no value when it
 * is absent.
 */
#include "platform/FreeMemory.h"

#include <gtest/gtest.h>

namespace {

TEST(FreeMemoryTest, ReadsMemAvailableInBytes) {
    EXPECT_EQ(platform::ParseMemAvailable("MemTotal:  100 kB\nMemFree: 5 kB\nMemAvailable:   "
                                          "2048 kB\n"),
              2048 * 1024);
    EXPECT_FALSE(platform::ParseMemAvailable("MemTotal: 100 kB\n"));
}

} // namespace
