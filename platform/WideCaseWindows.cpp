// Case mapping through CharLowerBuffW and CharUpperBuffW, which map each UTF-16
// code unit by Unicode's simple case mapping, whatever the user's locale.
#include "platform/WideCase.h"

#include <algorithm>
#include <climits>
#include <windows.h>

namespace widecase {

namespace {

// The buffer is mapped in place, in pieces that the calls' DWORD length holds.
void MapInPlace(std::u16string& text, DWORD(WINAPI* map)(LPWSTR, DWORD)) {
    auto* units = reinterpret_cast<wchar_t*>(text.data());
    for (std::size_t done = 0; done < text.size();) {
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, INT_MAX));
        map(units + done, piece);
        done += piece;
    }
}

} // namespace

char16_t LowerChar(char16_t c) {
    if (c < 0x80) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    }
    wchar_t unit = static_cast<wchar_t>(c);
    ::CharLowerBuffW(&unit, 1);
    return static_cast<char16_t>(unit);
}

char16_t UpperChar(char16_t c) {
    if (c < 0x80) {
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    }
    wchar_t unit = static_cast<wchar_t>(c);
    ::CharUpperBuffW(&unit, 1);
    return static_cast<char16_t>(unit);
}

std::u16string LowerCase(std::u16string_view text) {
    std::u16string out(text);
    MapInPlace(out, ::CharLowerBuffW);
    return out;
}

std::u16string UpperCase(std::u16string_view text) {
    std::u16string out(text);
    MapInPlace(out, ::CharUpperBuffW);
    return out;
}

} // namespace widecase
