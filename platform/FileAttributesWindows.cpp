// File attributes through GetFileAttributesW and SetFileAttributesW.
#include "platform/FileAttributes.h"

#include "platform/WideTextWindows.h"

#include <windows.h>

// The Windows headers name their own calls so; here they are the project's.
#undef GetFileAttributes
#undef SetFileAttributes

namespace platform {

namespace {

// The attributes a program may give a file. An item's attributes can carry
// other bits (a Unix-made item's mode fills the upper 16), which are no
// Windows attributes.
constexpr DWORD SettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                     FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

} // namespace

std::optional<std::uint32_t> GetFileAttributes(std::u16string_view path) {
    const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    return attributes;
}

std::uint32_t SystemAttributesFor(std::uint32_t current, std::uint32_t attributes,
                                  std::optional<std::uint32_t> unixMode) {
    (void)current;  // the attributes replace the file's
    (void)unixMode; // Windows files have no Unix permission bits
    const DWORD settable = attributes & SettableAttributes;
    return settable != 0 ? settable : FILE_ATTRIBUTE_NORMAL;
}

bool SetFileAttributes(std::u16string_view path, std::uint32_t attributes,
                       std::optional<std::uint32_t> unixMode) {
    return ::SetFileAttributesW(SystemPath(path).c_str(),
                                SystemAttributesFor(0, attributes, unixMode)) != 0;
}

} // namespace platform
