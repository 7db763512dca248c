#pragma once

// Case mapping of single UTF-16 code units, as the archive reader compares
// names: Unicode simple case mapping, no locale. A surrogate maps to itself.

#include <string>
#include <string_view>

namespace unicase {

char16_t ToUpper(char16_t unit);
char16_t ToLower(char16_t unit);

// Two code units are equal ignoring case when their upper-case forms are.
inline bool EqualIgnoringCase(char16_t a, char16_t b) {
    return ToUpper(a) == ToUpper(b);
}

std::u16string ToLower(std::u16string_view text);

} // namespace unicase
