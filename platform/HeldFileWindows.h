#pragma once

// Files that another program holds for a moment (an antivirus scanner opens
// every new file): a call that fails because of that is tried again for a
// few seconds before its failure stands. Windows implementations only.

#include <windows.h>

namespace platform {

// How long a held file is waited for, and how often it is tried meanwhile.
inline constexpr DWORD HeldFileWaitMilliseconds = 3000;
inline constexpr DWORD HeldFileRetryMilliseconds = 50;

inline bool IsHeldFileError(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

// Calls attempt() (true for success) until it succeeds, fails for another
// reason or the wait is over; returns its last result, with GetLastError as
// it left it.
template <typename TAttempt> bool RetryWhileHeld(TAttempt attempt) {
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        const bool result = attempt();
        const DWORD error = ::GetLastError();
        if (result || !IsHeldFileError(error) ||
            ::GetTickCount64() - start >= HeldFileWaitMilliseconds) {
            ::SetLastError(error);
            return result;
        }
        ::Sleep(HeldFileRetryMilliseconds);
    }
}

} // namespace platform
