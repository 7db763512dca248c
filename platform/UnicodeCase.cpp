/*
 * Maps case through Qt, one UTF-16 code unit at a time, so a lowered text keeps its length and
 * surrogate pairs stay unchanged.
 */
#include "platform/UnicodeCase.h"

#include <QChar>

namespace unicase {

char16_t ToUpper(char16_t unit) {
    return static_cast<char16_t>(QChar::toUpper(char32_t{unit}));
}

char16_t ToLower(char16_t unit) {
    return static_cast<char16_t>(QChar::toLower(char32_t{unit}));
}

std::u16string ToLower(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& unit : lower) {
        unit = ToLower(unit);
    }
    return lower;
}

} // namespace unicase
