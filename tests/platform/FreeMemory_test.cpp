/*
 * Asks the running system; a missing answer counts as zero and fails.
 */
#include "platform/FreeMemory.h"

#include <gtest/gtest.h>

namespace {

TEST(FreeMemoryTest, TheSystemReportsSomeFreeMemory) {
    EXPECT_TRUE(platform::FreePhysicalMemory().value_or(0) > 0);
}

} // namespace
