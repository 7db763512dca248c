#pragma once

// The client's cookies, kept in memory for its life and never written to
// disk: what responses set is returned on later requests whose host and
// path match (RFC 6265, sections 5.1.3, 5.1.4 and 5.4).

#include "service/HttpUrl.h"

#include <string>
#include <string_view>
#include <vector>

class THttpCookieJar {
public:
    // Takes the value of one "Set-Cookie" field of a response to url.
    void Store(const THttpUrl& url, std::string_view setCookie);
    // The "Cookie" value for a request to url: the matching cookies joined by
    // "; ", longer paths first; empty when none match.
    std::string Header(const THttpUrl& url) const;

private:
    struct TCookie {
        std::string Name;
        std::string Value;
        std::string Domain; // lower case
        bool HostOnly = true;
        std::string Path;
        bool Secure = false;
    };
    std::vector<TCookie> cookies_; // in the order they were first set
};
