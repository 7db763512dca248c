// The text file through CreateFileW.
#include "platform/TextLineFile.h"

#include "platform/FileHandle.h"

#include <string>
#include <system_error>
#include <windows.h>

namespace {

// Windows has two codes for a full disk; both count as DiskFull.
TWriteLineOutcome OutcomeOf(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? TWriteLineOutcome::DiskFull
                                                                       : TWriteLineOutcome::Failed;
}

} // namespace

// Creating, writing and closing report failure in three ways: an exception, an error code and
// GetLastError. The first step to fail decides the outcome.
TWriteLineOutcome WriteTextLine(std::u16string_view path, std::string_view line) {
    platform::TFileHandle file;
    try {
        file = platform::CreateFileForWriting(path);
    } catch (const std::system_error& error) {
        return OutcomeOf(static_cast<DWORD>(error.code().value()));
    }
    // Line and ending are joined so that one WriteAll covers both: "abc" becomes 5 bytes.
    const std::string text = std::string(line) + "\r\n";
    if (const std::error_code error = file.WriteAll(text)) {
        return OutcomeOf(static_cast<DWORD>(error.value()));
    }
    // A delayed write error shows up on close.
    if (!file.Close()) {
        // Read directly after Close, before another call can replace the error.
        return OutcomeOf(::GetLastError());
    }
    return TWriteLineOutcome::Written;
}
