#pragma once

// Sets the reason the platform gives for the last failed call (errno, or
// GetLastError on Windows), as a failing system call leaves it.

enum class TSystemReason {
    DiskFull, // ENOSPC; ERROR_DISK_FULL
    Other,    // EIO; ERROR_ACCESS_DENIED
};

void SetLastSystemReason(TSystemReason reason);
