#pragma once

// Texts and paths for the Windows "W" calls, for the Windows implementations
// only: UTF-16 code units as wchar_t, which is 16 bits wide there.

#include "platform/CodePages.h"

#include <string>
#include <string_view>

namespace platform {

inline std::wstring AsWide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

inline std::wstring WideFromUtf8(std::string_view utf8) {
    return AsWide(codepages::Utf8ToWide(utf8));
}

inline std::u16string FromWide(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

// A Windows-1252 text of the window or the service for a "W" call: converted
// explicitly, so that it reads the same whatever the system's code page.
inline std::wstring WideFromAnsi(TAnsiStringView ansi) {
    return AsWide(codepages::AnsiToWide(ansi));
}

// The path as the file-system "W" calls take it. A path too long for the
// plain form (MAX_PATH, or 248 for a folder to be made) is made absolute and
// given the "\\?\" prefix ("\\?\UNC\" for a network path), which lifts the
// limit; shorter paths go as they are.
std::wstring SystemPath(std::u16string_view path);

} // namespace platform
