/*
 * Splits a URL query into names and values and decodes both. ParseQuery cuts at "&" and "=" before
 * it calls UrlDecode, so an encoded "%26" or "%3D" stays part of the value.
 */
#include "tools/demo-service/QueryDecoding.h"

namespace demo {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            // The bound makes sure two characters follow the "%": "%F3" gives 15 * 16 + 3 = 243,
            // while "%4" at the end is copied as it is.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// "a=1&&b&a=2" gives a = "2" and b = "": empty pairs are skipped, and a name without "=" has an
// empty value. Pairs without a name, such as "=x", are dropped.
TQueryValues ParseQuery(std::string_view query) {
    TQueryValues values;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t eq = pair.find('=');
        const std::string key = UrlDecode(pair.substr(0, eq));
        if (key.empty()) {
            continue;
        }
        values[key] = eq == std::string_view::npos ? std::string{} : UrlDecode(pair.substr(eq + 1));
    }
    return values;
}

} // namespace demo
