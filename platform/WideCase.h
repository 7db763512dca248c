#pragma once

// Case mapping of UTF-16 text, as the Windows wide-character functions do it:
// the Unicode simple case mapping of each code unit, independent of the locale.
// Two characters compare equal when their upper-case forms are equal.

#include <string>
#include <string_view>

namespace widecase {

char16_t LowerChar(char16_t c);
char16_t UpperChar(char16_t c);

std::u16string LowerCase(std::u16string_view text);
std::u16string UpperCase(std::u16string_view text);

inline bool SameChar(char16_t a, char16_t b) {
    return a == b || UpperChar(a) == UpperChar(b);
}

} // namespace widecase
