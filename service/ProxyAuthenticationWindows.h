#pragma once

// Answers a proxy's "407 Proxy Authentication Required" on Windows: Negotiate
// and NTLM through SSPI with the logged-on user's credentials, or with
// explicit ones where given; Basic only with explicit credentials, as Windows
// keeps no password for the proxy. Windows-only: on Linux libcurl answers.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TProxyCredentials {
    std::string User;
    std::string Domain; // empty for none
    std::string Password;
};

// Explicit credentials for every later proxy authentication, instead of the
// logon's; none to go back to the logon. For tests: the program itself never
// sets them.
void UseProxyCredentials(std::optional<TProxyCredentials> credentials);

// One authentication with one proxy, over one connection (NTLM and Negotiate
// authenticate the connection, not the request).
class TProxyAuthenticator {
public:
    explicit TProxyAuthenticator(std::string_view proxyHost);
    ~TProxyAuthenticator();
    TProxyAuthenticator(const TProxyAuthenticator&) = delete;
    TProxyAuthenticator& operator=(const TProxyAuthenticator&) = delete;

    // The "Proxy-Authorization" value that answers a 407 with these
    // "Proxy-Authenticate" values; empty when there is no (further) answer.
    std::string Answer(const std::vector<std::string>& challenges);
    // Whether the last answer was Basic, which goes with every later request.
    bool AnsweredBasic() const noexcept;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
