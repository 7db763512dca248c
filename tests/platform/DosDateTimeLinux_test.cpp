#include "platform/DosDateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Central European time as a rule, so no zone files are needed: UTC+1 in
// winter, UTC+2 from the last Sunday of March (02:00) to the last Sunday of
// October (03:00).
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> old_;
};

constexpr std::uint16_t Date(int year, int month, int day) {
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

constexpr std::uint16_t Time(int hour, int minute, int second) {
    return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

struct TZoneCase {
    std::uint16_t Date;
    std::uint16_t Time;
    std::time_t Universal; // the moment, seconds since 1970 UTC
};

// Stamps on both sides of both changes of summer time in 2025.
constexpr TZoneCase ZoneCases[] = {
    {Date(2025, 1, 15), Time(10, 0, 0), 1736931600},  // 09:00 UTC, winter
    {Date(2025, 7, 15), Time(10, 0, 0), 1752566400},  // 08:00 UTC, summer
    {Date(2025, 3, 30), Time(1, 58, 0), 1743296280},  // 00:58 UTC, last winter minutes
    {Date(2025, 3, 30), Time(3, 0, 0), 1743296400},   // 01:00 UTC, first summer hour
    {Date(2025, 10, 26), Time(1, 30, 0), 1761435000}, // 23:30 UTC the day before, summer
    {Date(2025, 10, 26), Time(3, 30, 0), 1761445800}, // 02:30 UTC, winter again
};

TEST(DosDateTimeLinuxTest, StampsAreReadInTheLocalZoneWithItsSummerTime) {
    const ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    for (const TZoneCase& c : ZoneCases) {
        const auto moment = platform::DosToTime(c.Date, c.Time);
        ASSERT_TRUE(moment.has_value()) << std::hex << c.Date << ' ' << c.Time;
        EXPECT_EQ(*moment, c.Universal) << std::hex << c.Date << ' ' << c.Time;
        EXPECT_EQ(platform::TimeToDosStamp(*moment), (std::uint32_t{c.Date} << 16) | c.Time);
    }
}

} // namespace
