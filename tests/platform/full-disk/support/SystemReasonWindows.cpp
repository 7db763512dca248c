/*
 * Puts the chosen reason where GetLastError finds it, for simulated failures.
 */
#include "support/SystemReason.h"

#include <windows.h>

void SetLastSystemReason(TSystemReason reason) {
    ::SetLastError(reason == TSystemReason::DiskFull ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED);
}
