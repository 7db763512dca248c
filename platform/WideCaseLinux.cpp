// Case mapping through glibc's towupper_l and towlower_l in the C.UTF-8
// locale, which follow Unicode's simple case mapping (UnicodeData.txt), as the
// Windows wide-character functions do; the user's locale plays no part.
#include "platform/WideCase.h"

#include <cwctype>
#include <locale.h>
#include <stdexcept>

namespace widecase {

namespace {

locale_t UnicodeLocale() {
    static const locale_t locale = [] {
        const locale_t made = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
        if (made == locale_t{}) {
            throw std::runtime_error("the C.UTF-8 locale is missing: no Unicode case mapping");
        }
        return made;
    }();
    return locale;
}

// A mapping that would leave the code unit's plane keeps the unit as it is.
char16_t InPlane(char16_t original, wint_t mapped) {
    return mapped > 0xFFFF ? original : static_cast<char16_t>(mapped);
}

} // namespace

// Surrogate halves map to themselves, so every code unit is handled alone.
char16_t LowerChar(char16_t c) {
    if (c < 0x80) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    }
    return InPlane(c, ::towlower_l(c, UnicodeLocale()));
}

char16_t UpperChar(char16_t c) {
    if (c < 0x80) {
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    }
    return InPlane(c, ::towupper_l(c, UnicodeLocale()));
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
