/*
 * Reads the user SID from the process's own token and compares it with the well-known LocalSystem
 * SID; a failed query counts as no.
 */
#include "platform/ProcessAccount.h"

#include "platform/KernelHandleWindows.h"

#include <vector>
#include <windows.h>

namespace platform {

bool RunsAsLocalSystem() {
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) {
        return false;
    }
    const TWin32Handle token(raw);
    // The first call only learns the size, since a SID's length varies.
    DWORD size = 0;
    ::GetTokenInformation(raw, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !::GetTokenInformation(raw, TokenUser, buffer.data(), size, &size)) {
        return false;
    }
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    return ::IsWellKnownSid(user->User.Sid, WinLocalSystemSid) != FALSE;
}

} // namespace platform
