#pragma once

// DOS date-time stamps (date << 16 | time, local time, two-second steps) and
// the last-write times of files.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

namespace platform {

// The moment a DOS date and time name in the local time zone; nothing when a
// field is out of range (a date of 0, month 13, 25 o'clock...).
std::optional<std::time_t> DosToTime(std::uint16_t date, std::uint16_t time);

// The DOS stamp of a moment in local time; nothing outside 1980 to 2107.
std::optional<std::uint32_t> TimeToDosStamp(std::time_t moment);

// Sets a file's last-write time (access time untouched); false on failure.
bool SetLastWriteTime(std::u16string_view path, std::time_t moment);

// A file's last-write time as a DOS stamp read as a signed number, -1 when the
// file or its time cannot be read.
std::int32_t FileDosStamp(std::u16string_view path);

} // namespace platform
