/*
 * Puts the chosen reason in errno, for tests that simulate failures.
 */
#include "support/SystemReason.h"

#include <cerrno>

void SetLastSystemReason(TSystemReason reason) {
    errno = reason == TSystemReason::DiskFull ? ENOSPC : EIO;
}
