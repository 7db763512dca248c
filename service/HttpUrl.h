#pragma once

// The parts of a request URL that the HTTP client needs: where to connect,
// what goes on the request line and in "Host", and what cookies match.

#include <cstdint>
#include <string>
#include <string_view>

struct THttpUrl {
    std::string Address; // the whole URL in its request-line form
    bool Secure = false; // https://
    std::string Host;    // as written, without brackets around an IPv6 literal
    std::uint16_t Port = 0;
    std::string Target;    // the request line's form: path and query, no fragment
    std::string HostField; // the "Host" value: the host, and ":port" unless default
    // The path alone (no query), for cookie matching.
    std::string_view Path() const { return std::string_view(Target).substr(0, Target.find('?')); }
};

// The request line is 7-bit ASCII and carries no fragment: the URL ends at
// its first "#", and a byte of 128 or more goes out as "?".
std::string RequestLineForm(std::string_view url);

// Splits an http:// or https:// URL (after RequestLineForm). Throws
// EHttpError(Setup) for any other scheme or a URL without a host.
THttpUrl ParseHttpUrl(std::string_view url);
