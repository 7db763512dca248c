// Handles by the names the system gives them; a file held open is one that
// cannot be opened for deletion with no sharing.
#include "support/CloseHook.h"

#include <filesystem>
#include <windows.h>

namespace archivetest {

std::string FileNameOfHandle(std::intptr_t native) {
    const auto handle = reinterpret_cast<HANDLE>(native);
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return {};
    }
    wchar_t path[MAX_PATH * 4];
    const DWORD length =
        ::GetFinalPathNameByHandleW(handle, path, MAX_PATH * 4, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= MAX_PATH * 4) {
        return {};
    }
    return std::filesystem::path(std::wstring(path, length)).filename().string();
}

std::vector<std::string> OpenFilesBelow(const std::string& folder) {
    std::vector<std::string> open;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const HANDLE file = ::CreateFileW(entry.path().c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (::GetLastError() == ERROR_SHARING_VIOLATION) {
                open.push_back(entry.path().string());
            }
            continue;
        }
        ::CloseHandle(file);
    }
    return open;
}

} // namespace archivetest
