// Fuzz target: any bytes as the query of a request to the demo service.

#include "fuzz/FuzzCheck.h"

#include "tools/demo-service/QueryDecoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Every byte as its percent escape: the decoding gives the bytes back.
std::string EscapeAll(std::string_view bytes) {
    constexpr std::string_view Hex = "0123456789abcdef";
    std::string escaped;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        escaped += '%';
        escaped += Hex[b >> 4];
        escaped += Hex[b & 0x0F];
    }
    return escaped;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    FuzzCheck(demo::UrlDecode(query).size() <= query.size(), "decoding never lengthens");
    FuzzCheck(demo::UrlDecode(EscapeAll(query)) == query, "every escape decodes to its byte");
    const demo::TQueryValues values = demo::ParseQuery(query);
    for (const auto& [key, value] : values) {
        FuzzCheck(!key.empty(), "no empty key");
        FuzzCheck(key.size() + value.size() <= query.size(),
                  "a pair is never longer than the query");
    }
    return 0;
}
