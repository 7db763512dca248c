#include "platform/FreeMemory.h"

#include <windows.h>

#include <algorithm>

namespace platform {

std::optional<std::int64_t> FreePhysicalMemory() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) {
        return std::nullopt;
    }
    // A 32-bit program on 64-bit Windows sees the machine's memory, often
    // more than its own 2 or 4 GiB of address space: what it sizes buffers
    // by is never more than it can address.
    return static_cast<std::int64_t>(std::min(status.ullAvailPhys, status.ullAvailVirtual));
}

} // namespace platform
