#pragma once

// Texts for the Windows "W" calls, for the Windows implementations only:
// UTF-16 code units as wchar_t, which is 16 bits wide there.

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

} // namespace platform
