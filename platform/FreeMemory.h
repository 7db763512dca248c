#pragma once

// Free physical memory: on Linux as the kernel estimates it for new
// allocations (MemAvailable of /proc/meminfo), on Windows the available
// physical memory of GlobalMemoryStatusEx.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Bytes available, or nothing when the figure cannot be read.
std::optional<std::int64_t> FreePhysicalMemory();

// The MemAvailable figure of a /proc/meminfo text, in bytes (Linux only).
std::optional<std::int64_t> ParseMemAvailable(std::string_view meminfo);

} // namespace platform
