// The text file through CreateFileA: the path is Windows-1252, as the
// program's texts are.
#include "platform/TextLineFile.h"

#include "platform/Win32Handle.h"

#include <string>
#include <windows.h>

namespace {

TWriteLineOutcome OutcomeOf(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? TWriteLineOutcome::DiskFull
                                                                       : TWriteLineOutcome::Failed;
}

} // namespace

TWriteLineOutcome WriteTextLine(std::string_view path, std::string_view line) {
    platform::TWin32Handle file =
        platform::OwnHandle(::CreateFileA(std::string(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return OutcomeOf(::GetLastError());
    }
    const std::string text = std::string(line) + "\r\n";
    DWORD written = 0;
    if (!::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        return OutcomeOf(::GetLastError());
    }
    // A delayed write error shows up on close.
    if (!::CloseHandle(file.release())) {
        return OutcomeOf(::GetLastError());
    }
    return TWriteLineOutcome::Written;
}
