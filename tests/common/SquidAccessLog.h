#pragma once

// squid's access log read back, and what a whole installation through squid
// leaves in it, as the Linux and the Win32 end-to-end tests check alike.

#include <string>
#include <string_view>
#include <vector>

namespace testproxy {

// One request as squid's access log (its native format) has it: time,
// elapsed, client, result/status, size, method, URL, user, hierarchy, type.
struct TLoggedRequest {
    std::string Result; // "TCP_MISS/200", "TCP_DENIED/407" ...
    std::string Method; // "-" for a connection that sent no request
    std::string Url;
    std::string User; // "-" without authentication
};

std::vector<TLoggedRequest> ParseAccessLog(std::string_view text);

// One line a request, for failure messages.
std::string Describe(const std::vector<TLoggedRequest>& logged);

// A request the run makes: a name for messages, and how its URL starts.
struct TExpectedRequest {
    std::string Name;
    std::string UrlStart;
};

// Each expected GET went through squid once and was answered 200, logged
// with user; besides them only the proxy's requests for credentials (407,
// when authenticated) and connections that sent no request.
void ExpectEachPassedOnOnce(const std::vector<TLoggedRequest>& logged,
                            const std::vector<TExpectedRequest>& requests, std::string_view user,
                            bool authenticated);

} // namespace testproxy
