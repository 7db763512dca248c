// DOS stamps through the system's own conversions (DosDateTimeToFileTime,
// LocalFileTimeToFileTime and back), as the file calls use them.
#include "platform/DosDateTime.h"

#include "platform/KernelHandleWindows.h"
#include "platform/WideTextWindows.h"

#include <windows.h>

namespace platform {

namespace {

// FILETIME counts 100-nanosecond steps since 1601-01-01 (UTC).
constexpr std::int64_t TicksPerSecond = 10'000'000;
// 1970-01-01 on the FILETIME scale: 11,644,473,600 seconds after 1601, times TicksPerSecond.
constexpr std::int64_t UnixEpochTicks = 116'444'736'000'000'000;

// The halves are joined as unsigned before the signed subtraction. The division drops fractions of
// a second.
std::time_t ToTime(const FILETIME& moment) {
    const std::int64_t ticks = static_cast<std::int64_t>(
        (std::uint64_t{moment.dwHighDateTime} << 32) | moment.dwLowDateTime);
    return static_cast<std::time_t>((ticks - UnixEpochTicks) / TicksPerSecond);
}

// Inverse of ToTime for whole seconds: moment 1 becomes 116'444'736'010'000'000 ticks, split into
// two DWORDs.
FILETIME ToFileTime(std::time_t moment) {
    const auto ticks = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(moment) * TicksPerSecond + UnixEpochTicks);
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
}

// The date goes in the high half: 2024-01-01 12:00:00 has date 0x5821 and time 0x6000, giving
// 0x58216000. A year that DOS dates cannot hold makes the second call fail, hence nothing.
std::optional<std::uint32_t> DosStampOf(const FILETIME& universal) {
    FILETIME local{};
    WORD date = 0;
    WORD time = 0;
    if (!::FileTimeToLocalFileTime(&universal, &local) ||
        !::FileTimeToDosDateTime(&local, &date, &time)) {
        return std::nullopt;
    }
    return (std::uint32_t{date} << 16) | time;
}

} // namespace

// The first call rejects fields out of range. The second applies the UTC offset in force now, not
// the one on that date, and DosStampOf does the same in reverse, so a stamp survives the round
// trip while the offset stays the same.
std::optional<std::time_t> DosToTime(std::uint16_t date, std::uint16_t time) {
    FILETIME local{};
    FILETIME universal{};
    if (!::DosDateTimeToFileTime(date, time, &local) ||
        !::LocalFileTimeToFileTime(&local, &universal)) {
        return std::nullopt;
    }
    return ToTime(universal);
}

std::optional<std::uint32_t> TimeToDosStamp(std::time_t moment) {
    return DosStampOf(ToFileTime(moment));
}

bool SetLastWriteTime(std::u16string_view path, std::time_t moment) {
    // Backup semantics let CreateFileW open folders too, and full sharing avoids a clash with
    // other openers' access.
    const TWin32Handle file =
        OwnHandle(::CreateFileW(SystemPath(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const FILETIME written = ToFileTime(moment);
    return file && ::SetFileTime(file.get(), nullptr, nullptr, &written);
}

std::int32_t FileDosStamp(std::u16string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data)) {
        return -1;
    }
    const std::optional<std::uint32_t> stamp = DosStampOf(data.ftLastWriteTime);
    // From 2044 on the top bit is set and the result is negative, so callers must compare with -1,
    // not test the sign. No real stamp equals -1, whose month field would be 15.
    return stamp ? static_cast<std::int32_t>(*stamp) : -1;
}

} // namespace platform
