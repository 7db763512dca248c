/*
 * Turns a URL string into the parts a request needs, or throws a Setup error that quotes the URL.
 * RequestLineForm comes first: ParseHttpUrl does not look for a fragment and would leave "#" and
 * what follows in the target or the host. The parser works on views into its argument and copies
 * the pieces into the result.
 */
#include "service/HttpUrl.h"

#include "service/HttpErrors.h"

#include <algorithm>
#include <charconv>

namespace {

[[noreturn]] void Malformed(std::string_view url, const char* why) {
    throw EHttpError(THttpFailure::Setup, "URL using bad/illegal format or missing URL (" +
                                              std::string(why) + "): " + std::string(url));
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

std::uint16_t ParsePort(std::string_view url, std::string_view digits) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The digits must fill the whole text, so "80x" and a bare ":" fail. The value is read as
    // unsigned and checked before it is narrowed; otherwise 65616 would turn into 80.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
        value == 0 || value > 65535) {
        Malformed(url, "port");
    }
    return static_cast<std::uint16_t>(value);
}

} // namespace

std::string RequestLineForm(std::string_view url) {
    std::string wire(url.substr(0, url.find('#')));
    std::replace_if(
        wire.begin(), wire.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; }, '?');
    return wire;
}

THttpUrl ParseHttpUrl(std::string_view url) {
    THttpUrl parts;
    parts.Address = url;
    std::string_view rest = url;
    if (StartsWithNoCase(rest, "http://")) {
        rest.remove_prefix(7);
    } else if (StartsWithNoCase(rest, "https://")) {
        rest.remove_prefix(8);
        parts.Secure = true;
    } else {
        throw EHttpError(THttpFailure::Setup,
                         "Unsupported protocol: " + std::string(url.substr(0, url.find(':'))));
    }
    // Without a path or query the search finds nothing, and the minimum makes the authority run to
    // the end and the target empty.
    const std::size_t authorityEnd = std::min(rest.find_first_of("/?"), rest.size());
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view target = rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        Malformed(url, "user information");
    }

    std::string_view host = authority;
    std::string_view port;
    if (host.starts_with('[')) {
        const auto close = host.find(']');
        if (close == std::string_view::npos) {
            Malformed(url, "IPv6 address");
        }
        // port keeps its colon: "[::1]:8080" gives the host "::1" and the port ":8080". An empty
        // port thus means that none was written.
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!port.empty() && !port.starts_with(':')) {
            Malformed(url, "port");
        }
    } else if (const auto colon = host.rfind(':'); colon != std::string_view::npos) {
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    if (host.empty()) {
        Malformed(url, "no host");
    }
    const std::uint16_t defaultPort = parts.Secure ? 443 : 80;
    parts.Host = host;
    parts.Port = port.empty() ? defaultPort : ParsePort(url, port.substr(1));
    parts.HostField = std::string(authority.substr(0, authority.size() - port.size()));
    if (parts.Port != defaultPort) {
        parts.HostField += ":" + std::to_string(parts.Port);
    }
    // A request line needs a path, so "?x=1" becomes "/?x=1" and an empty target "/".
    parts.Target = target.starts_with('/') ? std::string(target) : "/" + std::string(target);
    return parts;
}
