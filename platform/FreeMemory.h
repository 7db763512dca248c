#pragma once

// Free physical memory: on Linux as the kernel estimates it for new
// allocations (MemAvailable of /proc/meminfo), on Windows the available
// physical memory of GlobalMemoryStatusEx, but no more than the process's
// free address space (a 32-bit program has 2 or 4 GiB of it, whatever the
// machine has).

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Bytes available, or nothing when the figure cannot be read.
std::optional<std::int64_t> FreePhysicalMemory();

// The MemAvailable figure of a /proc/meminfo text, in bytes (Linux only).
std::optional<std::int64_t> ParseMemAvailable(std::string_view meminfo);

} // namespace platform
