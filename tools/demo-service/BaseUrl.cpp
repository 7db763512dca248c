#include "tools/demo-service/BaseUrl.h"

#include <charconv>

namespace demo {

TBaseUrl ParseBaseUrl(std::string_view url) {
    TBaseUrl result;
    const std::size_t scheme = url.find("://");
    if (scheme != std::string_view::npos) {
        url.remove_prefix(scheme + 3);
    }
    const std::size_t slash = url.find('/');
    const std::string_view authority = url.substr(0, slash);
    if (slash != std::string_view::npos) {
        result.Path = std::string(url.substr(slash));
    }
    if (result.Path.back() != '/') {
        result.Path += '/';
    }
    // A "]" after the last colon means the colon belongs to a bare IPv6 address such as "[::1]".
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view digits = authority.substr(colon + 1);
        std::from_chars(digits.data(), digits.data() + digits.size(), result.Port);
    }
    return result;
}

} // namespace demo
