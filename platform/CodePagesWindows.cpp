// The code pages through Windows' own conversions.
#include "platform/CodePages.h"

#include <climits>
#include <stdexcept>
#include <system_error>
#include <windows.h>

namespace codepages {
namespace {

constexpr UINT AnsiCodePage = 1252;
constexpr UINT OemCodePage = 850;

int CheckedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("text too long to convert");
    }
    return static_cast<int>(size);
}

std::system_error ConversionError(const char* call) {
    return std::system_error(static_cast<int>(::GetLastError()), std::system_category(), call);
}

// Every byte of these code pages has a character (the five that Windows-1252
// leaves undefined stand for the code point of the same value).
std::u16string ToWide(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int length = CheckedLength(bytes.size());
    const int needed = ::MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0) {
        throw ConversionError("MultiByteToWideChar");
    }
    std::u16string wide(static_cast<std::size_t>(needed), u'\0');
    if (::MultiByteToWideChar(codePage, 0, bytes.data(), length,
                              reinterpret_cast<wchar_t*>(wide.data()), needed) != needed) {
        throw ConversionError("MultiByteToWideChar");
    }
    return wide;
}

// A character beyond the first plane is one character outside the code page,
// one '?'; Windows would give one for each of its two code units.
std::u16string PairsAsOneUnit(std::u16string_view wide) {
    std::u16string units;
    units.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char16_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            ++i;
            units.push_back(u'?');
            continue;
        }
        units.push_back(c);
    }
    return units;
}

} // namespace

std::u16string AnsiToWide(TAnsiStringView ansi) {
    return ToWide(AnsiCodePage, ansi.Bytes());
}

std::u16string OemToWide(std::string_view oem) {
    return ToWide(OemCodePage, oem);
}

TAnsiString WideToAnsi(std::u16string_view wide) {
    if (wide.empty()) {
        return {};
    }
    // No best-fit: a character the code page lacks becomes '?', never a
    // look-alike ("Ā" is not "A", and a full-width "\" is not a separator).
    const std::u16string units = PairsAsOneUnit(wide);
    const auto* text = reinterpret_cast<const wchar_t*>(units.data());
    const int length = CheckedLength(units.size());
    const int needed = ::WideCharToMultiByte(AnsiCodePage, WC_NO_BEST_FIT_CHARS, text, length,
                                             nullptr, 0, "?", nullptr);
    if (needed <= 0) {
        throw ConversionError("WideCharToMultiByte");
    }
    std::string ansi(static_cast<std::size_t>(needed), '\0');
    if (::WideCharToMultiByte(AnsiCodePage, WC_NO_BEST_FIT_CHARS, text, length, ansi.data(), needed,
                              "?", nullptr) != needed) {
        throw ConversionError("WideCharToMultiByte");
    }
    return TAnsiString(std::move(ansi));
}

} // namespace codepages
