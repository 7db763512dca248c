/*
 * Turns "Set-Cookie" values into stored cookies and picks those that fit a later request. Store
 * starts from defaults taken from the response's address, lets the attributes override them, then
 * adds, replaces or removes one entry in cookies_. Header reads the same list and applies the
 * host, path and Secure rules.
 */
#include "service/HttpCookieJar.h"

#include <algorithm>
#include <charconv>

namespace {

// The result is a view into text, so it must not outlive it; a blank text gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Changes only A to Z, whatever the locale; other bytes stay as they are.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; });
    return lower;
}

bool DomainMatches(std::string_view host, std::string_view domain) {
    return host == domain || (host.size() > domain.size() && host.ends_with(domain) &&
                              host[host.size() - domain.size() - 1] == '.');
}

// A prefix counts only at a folder border: "/docs" covers "/docs" and "/docs/a" but not
// "/docsold".
bool PathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (!requestPath.starts_with(cookiePath)) {
        return false;
    }
    return requestPath.size() == cookiePath.size() || cookiePath.ends_with('/') ||
           requestPath[cookiePath.size()] == '/';
}

// The folder of the request's path, the path a cookie gets without a Path.
std::string DefaultPath(std::string_view requestPath) {
    // "/a/b" gives "/a"; "/a" has its only slash at 0 and gives "/".
    const auto slash = requestPath.rfind('/');
    if (slash == std::string_view::npos || slash == 0) {
        return "/";
    }
    return std::string(requestPath.substr(0, slash));
}

} // namespace

void THttpCookieJar::Store(const THttpUrl& url, std::string_view setCookie) {
    const std::string_view pair = setCookie.substr(0, setCookie.find(';'));
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos || Trim(pair.substr(0, equals)).empty()) {
        return;
    }
    TCookie cookie;
    cookie.Name = Trim(pair.substr(0, equals));
    cookie.Value = Trim(pair.substr(equals + 1));
    cookie.Domain = Lower(url.Host);
    cookie.Path = DefaultPath(url.Path());
    bool expired = false;

    // Either empty or starting with ";", and each round leaves it so, which is why one character
    // can be dropped unseen.
    std::string_view attributes = setCookie.substr(pair.size());
    while (!attributes.empty()) {
        attributes.remove_prefix(1); // the ";"
        const std::string_view attribute = attributes.substr(0, attributes.find(';'));
        attributes.remove_prefix(attribute.size());
        const auto sign = attribute.find('=');
        const std::string name = Lower(Trim(attribute.substr(0, sign)));
        const std::string_view value =
            sign == std::string_view::npos ? std::string_view{} : Trim(attribute.substr(sign + 1));
        if (name == "domain" && !value.empty()) {
            const std::string domain = Lower(value.starts_with('.') ? value.substr(1) : value);
            if (!DomainMatches(cookie.Domain, domain)) {
                return; // a server may not set cookies for another site
            }
            cookie.Domain = domain;
            // From here on subdomains of the domain get the cookie too, not just the host that set
            // it.
            cookie.HostOnly = false;
        } else if (name == "path" && value.starts_with('/')) {
            cookie.Path = value;
        } else if (name == "secure") {
            cookie.Secure = true;
        } else if (name == "max-age") {
            // "0" or a negative number expires the cookie; a value that does not parse leaves
            // expired unchanged.
            long long seconds = 0;
            if (std::from_chars(value.data(), value.data() + value.size(), seconds).ec ==
                std::errc{}) {
                expired = seconds <= 0;
            }
        }
    }

    // Name, domain and path together identify a cookie. Replacing it in place keeps its position,
    // on which the order in Header depends.
    const auto same = std::find_if(cookies_.begin(), cookies_.end(), [&](const TCookie& kept) {
        return kept.Name == cookie.Name && kept.Domain == cookie.Domain && kept.Path == cookie.Path;
    });
    if (expired) {
        if (same != cookies_.end()) {
            cookies_.erase(same);
        }
    } else if (same != cookies_.end()) {
        *same = std::move(cookie);
    } else {
        cookies_.push_back(std::move(cookie));
    }
}

std::string THttpCookieJar::Header(const THttpUrl& url) const {
    const std::string host = Lower(url.Host);
    std::vector<const TCookie*> matching;
    for (const TCookie& cookie : cookies_) {
        const bool hostMatches =
            cookie.HostOnly ? host == cookie.Domain : DomainMatches(host, cookie.Domain);
        if (hostMatches && PathMatches(url.Path(), cookie.Path) && (url.Secure || !cookie.Secure)) {
            matching.push_back(&cookie);
        }
    }
    // Being stable, the sort leaves cookies with equally long paths in the order of cookies_.
    std::stable_sort(matching.begin(), matching.end(), [](const TCookie* a, const TCookie* b) {
        return a->Path.size() > b->Path.size();
    });
    std::string header;
    for (const TCookie* cookie : matching) {
        if (!header.empty()) {
            header += "; ";
        }
        header += cookie->Name + "=" + cookie->Value;
    }
    return header;
}
