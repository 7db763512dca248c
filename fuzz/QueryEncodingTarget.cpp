// Fuzz target: any Windows-1252 text as a query value. Whatever it holds, its
// wire form cannot break the request, and the service, decoding the query as
// PHP does, reads back the value itself (as UTF-8).

#include "fuzz/FuzzCheck.h"

#include "platform/CodePages.h"
#include "service/QueryEncoding.h"
#include "tools/demo-service/QueryDecoding.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// RFC 3986 unreserved characters and the sub-delimiters the encoder keeps,
// and "%" starting an upper- or lower-case escape; nothing that ends a value
// ("&", "#"), changes it ("+", "=") or ends the request line (space, controls).
bool IsWireSafe(std::string_view wire) {
    constexpr std::string_view Kept = "-._~/:,;@!$()*'";
    for (std::size_t i = 0; i < wire.size(); ++i) {
        const auto c = static_cast<unsigned char>(wire[i]);
        if (c == '%') {
            if (i + 2 >= wire.size() || !std::isxdigit(static_cast<unsigned char>(wire[i + 1])) ||
                !std::isxdigit(static_cast<unsigned char>(wire[i + 2]))) {
                return false;
            }
            i += 2;
        } else if (!std::isalnum(c) && Kept.find(static_cast<char>(c)) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

void CheckWireForm(TAnsiStringView value) {
    const std::string plain = QueryWireForm(value, TAccentTable::NotApplied);
    FuzzCheck(IsWireSafe(plain), "the wire form is safe in a query");
    FuzzCheck(demo::UrlDecode(plain) == codepages::AnsiToUtf8(value),
              "the service reads back the value");

    // With the accent table, the apostrophe goes out as the acute accent.
    std::string acute(value.Bytes());
    std::replace(acute.begin(), acute.end(), '\'', '\xB4');
    const TAnsiString accented(std::move(acute));
    const std::string withTable = QueryWireForm(value, TAccentTable::Applied);
    FuzzCheck(IsWireSafe(withTable), "the wire form with the accent table is safe in a query");
    FuzzCheck(demo::UrlDecode(withTable) == codepages::AnsiToUtf8(accented),
              "the service reads back the accented value");
}

// The input split at its zero bytes gives up to three values of one query.
void CheckQuery(TAnsiStringView value) {
    std::string_view input = value.Bytes();
    std::vector<TAnsiStringView> values;
    while (values.size() < 2) {
        const std::size_t zero = input.find('\0');
        if (zero == std::string_view::npos) {
            break;
        }
        values.emplace_back(input.substr(0, zero));
        input.remove_prefix(zero + 1);
    }
    values.emplace_back(input);
    constexpr std::string_view Keys[] = {"id", "clave", "persona"};
    std::vector<TQueryParam> params;
    for (std::size_t i = 0; i < values.size(); ++i) {
        params.push_back({Keys[i], values[i],
                          Keys[i] == "persona" ? TAccentTable::Applied : TAccentTable::NotApplied});
    }
    const std::string url = BuildQueryUrl("http://127.0.0.1/sendara/", "ficha2.php", params);
    const std::size_t question = url.find('?');
    FuzzCheck(question != std::string::npos && url.find('#') == std::string::npos,
              "one query, no fragment");
    const demo::TQueryValues decoded = demo::ParseQuery(std::string_view(url).substr(question + 1));
    FuzzCheck(decoded.size() == values.size(), "every parameter arrives, and no other");
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        const auto it = decoded.find(std::string(Keys[i]));
        FuzzCheck(it != decoded.end() && it->second == codepages::AnsiToUtf8(values[i]),
                  "each value arrives whole under its own key");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TAnsiStringView value(bytes);
    CheckWireForm(value);
    CheckQuery(value);

    const TAnsiString spaces = EncodeSpaces(value);
    FuzzCheck(spaces.Bytes().find(' ') == std::string::npos, "no space is left");
    FuzzCheck(spaces.size() == value.size() + 2 * static_cast<std::size_t>(
                                                      std::count(bytes.begin(), bytes.end(), ' ')),
              "each space becomes three characters");
    (void)EncodeAccents(value);
    FuzzCheck(DotAsEmpty(value) == (value == "."_ansi ? TAnsiStringView() : value),
              "only \".\" becomes empty");
    return 0;
}
