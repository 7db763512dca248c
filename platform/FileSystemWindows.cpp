#include "platform/FileSystem.h"

#include "platform/Win32Text.h"

#include <filesystem>
#include <vector>
#include <windows.h>

namespace platform {

namespace {

std::u16string CallWithBuffer(DWORD (*call)(std::wstring_view, DWORD, wchar_t*),
                              std::wstring_view argument) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = call(argument, static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            return FromWide(std::wstring_view(buffer.data(), length));
        }
        buffer.resize(length); // the length needed, terminator included
    }
}

bool HasDriveLetter(std::u16string_view path) {
    return path.size() >= 2 && path[1] == u':' &&
           ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
}

} // namespace

char16_t PathSeparator() {
    return u'\\';
}

std::u16string FullPathName(std::u16string_view path) {
    const std::wstring wide = AsWide(path);
    const std::u16string full = CallWithBuffer(
        [](std::wstring_view name, DWORD size, wchar_t* out) {
            return ::GetFullPathNameW(std::wstring(name).c_str(), size, out, nullptr);
        },
        wide);
    return full.empty() ? std::u16string(path) : full;
}

std::u16string CurrentFolder() {
    return CallWithBuffer([](std::wstring_view, DWORD size,
                             wchar_t* out) { return ::GetCurrentDirectoryW(size, out); },
                          {});
}

bool IsExistingFile(std::u16string_view path) {
    const DWORD attributes = ::GetFileAttributesW(AsWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool CanOpenReadWrite(std::u16string_view path) {
    const DWORD attributes = ::GetFileAttributesW(AsWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

bool RemoveFile(std::u16string_view path) {
    return ::DeleteFileW(AsWide(path).c_str()) != 0;
}

bool CreateFolders(std::u16string_view path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(AsWide(path)), error);
    return !error;
}

bool IsOnRemovableDrive(std::u16string_view path) {
    // A relative name lies on the current folder's drive; a network name on none.
    const std::u16string full = FullPathName(path);
    if (!HasDriveLetter(full)) {
        return false;
    }
    const auto letter = static_cast<char16_t>(full[0] & ~0x20); // upper case
    if (letter == u'A' || letter == u'B') {
        return true;
    }
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
    return ::GetDriveTypeW(root) == DRIVE_REMOVABLE;
}

} // namespace platform
