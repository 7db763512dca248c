#include "platform/FileSystem.h"

#include "platform/HeldFileWindows.h"
#include "platform/WideTextWindows.h"

#include <vector>
#include <windows.h>

namespace platform {

namespace {

// Both calls used here return the length without the terminator on success, the size needed with
// it when the buffer is too small, and 0 on failure, which becomes an empty text. A 300-character
// path first yields 301, the buffer grows to 301, and the second call yields 300. It loops because
// the current folder may change between two calls.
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

// The plain form reaches MAX_PATH characters less the 12 that a folder to be
// made must leave for an 8.3 file name.
constexpr std::size_t PlainPathLimit = MAX_PATH - 12;

constexpr std::u16string_view ExtendedPrefix = u"\\\\?\\";

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

} // namespace

std::wstring SystemPath(std::u16string_view path) {
    // The limit is 260 - 12 = 248: a path of 247 characters goes plain, one of 248 is prefixed.
    if (path.size() < PlainPathLimit || path.starts_with(ExtendedPrefix)) {
        return AsWide(path);
    }
    // The prefixed form is taken as it stands: no "/", "." or ".." in it.
    const std::u16string full = FullPathName(path);
    // The two leading separators give way to the UNC prefix: "\\server\share\x" becomes
    // "\\?\UNC\server\share\x".
    if (full.size() >= 2 && IsSeparator(full[0]) && IsSeparator(full[1])) {
        return L"\\\\?\\UNC\\" + AsWide(std::u16string_view(full).substr(2));
    }
    return L"\\\\?\\" + AsWide(full);
}

char16_t PathSeparator() {
    return u'\\';
}

bool HasWindowsNameRules() {
    return true;
}

std::u16string FullPathName(std::u16string_view path) {
    const std::wstring wide = AsWide(path);
    const std::u16string full = CallWithBuffer(
        [](std::wstring_view name, DWORD size, wchar_t* out) {
            // A view need not end in a terminator, so the name is copied into a string that has
            // one.
            return ::GetFullPathNameW(std::wstring(name).c_str(), size, out, nullptr);
        },
        wide);
    // On failure the caller gets its own path back, not an empty one.
    return full.empty() ? std::u16string(path) : full;
}

std::u16string CurrentFolder() {
    return CallWithBuffer([](std::wstring_view, DWORD size,
                             wchar_t* out) { return ::GetCurrentDirectoryW(size, out); },
                          {});
}

bool IsExistingFile(std::u16string_view path) {
    const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsExistingFolder(std::u16string_view path) {
    const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::int64_t> FileSize(std::u16string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    // The high half is widened before the shift, which would overflow 32 bits: high 1 and low 5
    // give 4294967301.
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                     data.nFileSizeLow);
}

bool CanOpenReadWrite(std::u16string_view path) {
    const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

bool RemoveFile(std::u16string_view path) {
    // Built before the attempts, so that no cleanup of a temporary runs between DeleteFileW and
    // the reading of its error.
    const std::wstring name = SystemPath(path);
    return RetryWhileHeld([&] { return ::DeleteFileW(name.c_str()) != 0; });
}

bool CreateFolder(std::u16string_view path) {
    return ::CreateDirectoryW(SystemPath(path).c_str(), nullptr) != 0;
}

// Parents are made first, by recursion: for "C:\a\b\" the separator at the end goes, "C:\a" is
// made, then "C:\a\b". An empty path, or one of separators alone, gives false.
bool CreateFolders(std::u16string_view path) {
    while (!path.empty() && IsSeparator(path.back())) {
        path.remove_suffix(1);
    }
    if (path.empty() || IsExistingFolder(path)) {
        return !path.empty();
    }
    // With the only separator at 0, as in "\a", the parent would be empty and fail, so the folder
    // is made directly.
    const std::size_t last = path.find_last_of(u"\\/");
    // A drive ("C:") or a share is there or not; only folders below are made.
    if (last != std::u16string_view::npos && last > 0 && !path.substr(0, last).ends_with(u':') &&
        !CreateFolders(path.substr(0, last))) {
        return false;
    }
    return CreateFolder(path) || IsExistingFolder(path); // another may have made it meanwhile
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
    // GetDriveTypeW wants the root with its trailing backslash.
    const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
    return ::GetDriveTypeW(root) == DRIVE_REMOVABLE;
}

} // namespace platform
