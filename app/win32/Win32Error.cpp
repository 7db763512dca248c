/*
 * Turns a failed Windows call into an exception whose message holds the operation, the code and
 * the system's text. CheckWin32 reads the last error itself, so no other Windows call may come
 * between the failed one and it.
 */
#include "app/win32/Win32Error.h"
#include "platform/WideTextWindows.h"

#include <string>

namespace {

std::string SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    // Windows allocates the buffer and stores its address through the cast pointer, hence
    // LocalFree below. Inserts such as %1 stay as they are, since no arguments are passed. For an
    // unknown code the length is 0 and the text empty.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // An error's text goes to the error box as UTF-8.
    std::string text =
        codepages::WideToUtf8(platform::FromWide(std::wstring_view(buffer ? buffer : L"", length)));
    LocalFree(buffer);
    // System messages usually end in a line break, which would otherwise end the exception's text
    // too.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

std::string Describe(std::string_view operation, DWORD code) {
    std::string text(operation);
    text += " failed (error " + std::to_string(code) + ")";
    const std::string system = SystemText(code);
    if (!system.empty()) {
        text += ": " + system;
    }
    return text;
}

} // namespace

EWin32Error::EWin32Error(std::string_view operation, DWORD code)
    : std::runtime_error(Describe(operation, code)), code_(code) {}

void CheckWin32(bool ok, std::string_view operation) {
    if (!ok) {
        throw EWin32Error(operation, GetLastError());
    }
}
