#include "platform/DosDateTime.h"

#include <gtest/gtest.h>

namespace {

struct TDosCase {
    std::uint16_t Date;
    std::uint16_t Time;
    bool Valid;
};

// Years count from 1980 and seconds are halved: 45 << 9 is 2025, and a last field of 29 means 58
// seconds.
constexpr TDosCase DosCases[] = {
    {0x5A21, 0x6000, true},                // 2025-01-01 12:00:00
    {0x0000, 0x0000, false},               // month 0, day 0
    {(45 << 9) | (2 << 5) | 30, 0, false}, // February 30th
    {(45 << 9) | (13 << 5) | 1, 0, false}, // month 13
    {0x5A21, (24 << 11), false},           // 24 o'clock
    {0x5A21, (23 << 11) | (59 << 5) | 29, true},
    {(44 << 9) | (2 << 5) | 29, 0, true}, // 2024 is a leap year
};

TEST(DosDateTimeTest, ValidStampsRoundTripAndInvalidOnesAreRefused) {
    for (const TDosCase& c : DosCases) {
        const auto moment = platform::DosToTime(c.Date, c.Time);
        ASSERT_EQ(moment.has_value(), c.Valid) << std::hex << c.Date << ' ' << c.Time;
        if (moment) {
            // The date fills the upper half: 0x5A21 and 0x6000 give 0x5A216000.
            EXPECT_EQ(platform::TimeToDosStamp(*moment), (std::uint32_t{c.Date} << 16) | c.Time);
        }
    }
}

TEST(DosDateTimeTest, AMissingFileHasNoStamp) {
    EXPECT_EQ(platform::FileDosStamp(u"/nonexistent/file"), -1);
}

} // namespace
