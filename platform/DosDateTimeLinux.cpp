#include "platform/DosDateTime.h"

#include "platform/CodePages.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

std::optional<std::time_t> DosToTime(std::uint16_t date, std::uint16_t time) {
    std::tm parts{};
    parts.tm_year = 80 + (date >> 9);
    parts.tm_mon = ((date >> 5) & 0x0F) - 1;
    parts.tm_mday = date & 0x1F;
    parts.tm_hour = time >> 11;
    parts.tm_min = (time >> 5) & 0x3F;
    parts.tm_sec = (time & 0x1F) * 2;
    parts.tm_isdst = -1;
    // timegm would quietly roll such values over into the next field.
    if (parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1 || parts.tm_hour > 23 ||
        parts.tm_min > 59 || parts.tm_sec > 59) {
        return std::nullopt;
    }
    // timegm and localtime_r, unlike mktime, do not read the time zone's file
    // again on every call, and an extraction converts one stamp per item.
    std::tm universal = parts;
    const std::time_t asUniversal = timegm(&universal);
    if (asUniversal == static_cast<std::time_t>(-1) || universal.tm_mday != parts.tm_mday) {
        return std::nullopt; // February 30th and the like
    }
    // The zone's offset at the moment sought; the second step settles a stamp
    // close to a change of summer time.
    std::time_t moment = asUniversal;
    for (int step = 0; step < 2; ++step) {
        std::tm local{};
        if (localtime_r(&moment, &local) == nullptr) {
            return std::nullopt;
        }
        moment = asUniversal - local.tm_gmtoff;
    }
    return moment;
}

std::optional<std::uint32_t> TimeToDosStamp(std::time_t moment) {
    std::tm parts{};
    if (localtime_r(&moment, &parts) == nullptr) {
        return std::nullopt;
    }
    const int year = parts.tm_year + 1900;
    if (year < 1980 || year > 2107) {
        return std::nullopt;
    }
    const std::uint32_t date = static_cast<std::uint32_t>(
        ((year - 1980) << 9) | ((parts.tm_mon + 1) << 5) | parts.tm_mday);
    const std::uint32_t time = static_cast<std::uint32_t>((parts.tm_hour << 11) |
                                                          (parts.tm_min << 5) | (parts.tm_sec / 2));
    return (date << 16) | time;
}

bool SetLastWriteTime(std::u16string_view path, std::time_t moment) {
    const timespec times[2] = {{0, UTIME_OMIT}, {moment, 0}};
    return ::utimensat(AT_FDCWD, codepages::WideToUtf8(path).c_str(), times, 0) == 0;
}

std::int32_t FileDosStamp(std::u16string_view path) {
    struct stat info {};
    if (::stat(codepages::WideToUtf8(path).c_str(), &info) != 0) {
        return -1;
    }
    const std::optional<std::uint32_t> stamp = TimeToDosStamp(info.st_mtim.tv_sec);
    return stamp ? static_cast<std::int32_t>(*stamp) : -1;
}

} // namespace platform
