/*
 * Reads /proc/meminfo whole and picks out one figure; parsing is separate, so it works on any text
 * given.
 */
#include "platform/FreeMemory.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace platform {

std::optional<std::int64_t> ParseMemAvailable(std::string_view meminfo) {
    constexpr std::string_view Key = "MemAvailable:";
    const std::size_t at = meminfo.find(Key);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t pos = meminfo.find_first_not_of(' ', at + Key.size());
    if (pos == std::string_view::npos) {
        return std::nullopt;
    }
    std::int64_t kib = 0;
    const char* first = meminfo.data() + pos;
    // from_chars skips no blanks, hence the search above, and stops at the unit: "MemAvailable:
    // 2048 kB" gives 2048, returned as 2097152 bytes.
    const auto [end, ec] = std::from_chars(first, meminfo.data() + meminfo.size(), kib);
    if (ec != std::errc{} || end == first) {
        return std::nullopt;
    }
    return kib * 1024;
}

std::optional<std::int64_t> FreePhysicalMemory() {
    std::ifstream in("/proc/meminfo");
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseMemAvailable(text.str());
}

} // namespace platform
