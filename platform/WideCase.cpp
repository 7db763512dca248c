#include "platform/WideCase.h"

#include <QChar>

namespace widecase {

namespace {

// A mapping that would leave the code unit's plane keeps the unit as it is.
char16_t InPlane(char16_t original, char32_t mapped) {
    return mapped > 0xFFFF ? original : static_cast<char16_t>(mapped);
}

} // namespace

// Surrogate halves map to themselves, so every code unit is handled alone.
char16_t LowerChar(char16_t c) {
    if (c < 0x80) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    }
    return InPlane(c, QChar::toLower(static_cast<char32_t>(c)));
}

char16_t UpperChar(char16_t c) {
    if (c < 0x80) {
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    }
    return InPlane(c, QChar::toUpper(static_cast<char32_t>(c)));
}

std::u16string LowerCase(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        c = LowerChar(c);
    }
    return out;
}

std::u16string UpperCase(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        c = UpperChar(c);
    }
    return out;
}

} // namespace widecase
