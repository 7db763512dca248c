#include "service/QueryEncoding.h"

#include "platform/CodePages.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

struct TAccentRow {
    char Character; // Windows-1252
    std::string_view Text;
};

// Applied in this order; the hex case is the service's, as written.
constexpr std::array<TAccentRow, 19> AccentTable{{
    {'\xE1', "%C3%a1"}, // á
    {'\xE0', "%C3%a0"}, // à
    {'\xE9', "%C3%a9"}, // é
    {'\xED', "%C3%ad"}, // í
    {'\xF3', "%C3%b3"}, // ó
    {'\xFA', "%C3%ba"}, // ú
    {'\xFC', "%C3%bc"}, // ü
    {'\xC1', "%C3%81"}, // Á
    {'\xC9', "%C3%89"}, // É
    {'\xCD', "%C3%8D"}, // Í
    {'\xD3', "%C3%93"}, // Ó
    {'\xDA', "%C3%9A"}, // Ú
    {'\xF1', "%C3%B1"}, // ñ
    {'\xD1', "%C3%91"}, // Ñ
    {'\xBA', "%C2%BA"}, // º
    {'\xAA', "%C2%AA"}, // ª
    {'\xC7', "%C3%87"}, // Ç
    {'\xE7', "%C3%A7"}, // ç
    {'\'', "%C2%B4"},   // the apostrophe becomes the acute accent ´
}};

// Inserted text is not scanned again, so a replacement may contain the character sought.
std::string ReplaceAll(std::string_view value, char from, std::string_view to) {
    std::string result;
    result.reserve(value.size());
    for (const char c : value) {
        if (c == from) {
            result.append(to);
        } else {
            result.push_back(c);
        }
    }
    return result;
}

std::optional<std::string_view> AccentTextOf(char c) {
    const auto row = std::find_if(AccentTable.begin(), AccentTable.end(),
                                  [c](const TAccentRow& r) { return r.Character == c; });
    if (row == AccentTable.end()) {
        return std::nullopt;
    }
    return row->Text;
}

// Leaves out & = + # % and ?, which have a meaning of their own in a query. The ranges are spelled
// out so that the locale plays no part.
bool StaysAsIs(char c) {
    constexpr std::string_view Kept = "-._~/:,;@!$()*'";
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           Kept.find(c) != std::string_view::npos;
}

void AppendUtf8Escapes(std::string& out, char c) {
    constexpr std::string_view Hex = "0123456789ABCDEF";
    for (const char byte : codepages::AnsiToUtf8(TAnsiStringView(std::string_view(&c, 1)))) {
        const auto b = static_cast<unsigned char>(byte);
        out.push_back('%');
        out.push_back(Hex[b >> 4]);
        out.push_back(Hex[b & 0x0F]);
    }
}

} // namespace

TAnsiString EncodeSpaces(TAnsiStringView value) {
    return TAnsiString(ReplaceAll(value.Bytes(), ' ', "%20"));
}

TAnsiString EncodeAccents(TAnsiStringView value) {
    std::string result(value.Bytes());
    for (const TAccentRow& row : AccentTable) {
        result = ReplaceAll(result, row.Character, row.Text);
    }
    return TAnsiString(std::move(result));
}

TAnsiString DotAsEmpty(TAnsiStringView value) {
    return value == "."_ansi ? TAnsiString() : TAnsiString(value);
}

std::string QueryWireForm(TAnsiStringView value, TAccentTable accents) {
    std::string wire;
    wire.reserve(value.size());
    for (const char c : value.Bytes()) {
        const auto accentText =
            accents == TAccentTable::Applied ? AccentTextOf(c) : std::optional<std::string_view>{};
        if (c == ' ') {
            wire.append("%20");
        } else if (accentText) {
            wire.append(*accentText);
        } else if (StaysAsIs(c)) {
            wire.push_back(c);
        } else {
            AppendUtf8Escapes(wire, c);
        }
    }
    return wire;
}

std::string BuildQueryUrl(std::string_view base, std::string_view script,
                          std::span<const TQueryParam> params) {
    std::string url(base);
    url.append(script);
    char separator = '?';
    for (const TQueryParam& param : params) {
        url.push_back(separator);
        // Only values are encoded, so a key must already be fit for a URL.
        url.append(param.Key);
        url.push_back('=');
        url.append(QueryWireForm(param.Value, param.Accents));
        separator = '&';
    }
    return url;
}
