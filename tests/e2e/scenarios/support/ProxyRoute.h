#pragma once

// The way to the demo service through a real squid on loopback, set up as
// each platform's users have it: on Linux the environment's http_proxy, with
// the credentials in it, and a squid that the test starts
// (tests/e2e/InstallationThroughProxy_e2e_test.cpp); on Windows the user's
// Internet settings, the tests' explicit credentials (Windows keeps no proxy
// password) and the squids of with-squid.sh
// (tests/e2e-win32/proxy/SquidRoute.cpp). The program's URLs name a host that
// only squid resolves, so nothing reaches the service but through the proxy.

#include "service/ServiceUrls.h"
#include "tests/common/SquidAccessLog.h"
#include "tests/e2e/scenarios/support/ProgramUnderTest.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The name of the demo service that only squid resolves.
inline constexpr std::string_view ProxiedHost = "sendara.test";

// The URL with the loopback address replaced by the name only squid knows.
inline std::string ThroughName(std::string url) {
    const std::string_view loopback = "127.0.0.1";
    if (const auto at = url.find(loopback); at != std::string::npos) {
        url.replace(at, loopback.size(), ProxiedHost);
    }
    return url;
}

// Plain, or asking for Basic authentication, which the test's user
// ProxyUser with ProxyPassword answers.
enum class TProxyKind { Plain, Basic };

inline constexpr const char* ProxyUser = "sendara";
inline constexpr const char* ProxyPassword = "s3creto";

class IProxyRoute {
public:
    virtual ~IProxyRoute() = default;

    // The program's two base URLs by the name only squid resolves.
    virtual TServiceUrls Urls() const = 0;
    // squid's log once a request whose URL holds text is in it (squid writes
    // a line when its answer has gone out); what there is after 30 s.
    virtual std::vector<testproxy::TLoggedRequest> LoggedOnce(std::string_view text) const = 0;
};

// The route to the service through a squid of that kind, for as long as it
// lives; nullptr, after a failure that says why, when there is none.
std::unique_ptr<IProxyRoute> ThroughSquid(TProxyKind kind, const IDemoService& service);
