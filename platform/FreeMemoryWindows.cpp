/*
 * Asks Windows for the available physical memory.
 */
#include "platform/FreeMemory.h"

#include <windows.h>

namespace platform {

std::optional<std::int64_t> FreePhysicalMemory() {
    MEMORYSTATUSEX status{};
    // The call fails unless the structure's size is set beforehand.
    status.dwLength = sizeof status;
    if (!::GlobalMemoryStatusEx(&status)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(status.ullAvailPhys);
}

} // namespace platform
