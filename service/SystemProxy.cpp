/*
 * Works on the settings' strings alone, without asking the system. Both public functions cut their
 * list with SplitEntries and go through the entries in order: ProxyFromList turns them into
 * servers with ParseServer, ProxyBypassed compares them with the URL's host through WildcardMatch.
 * An entry that ParseServer rejects is passed over, and the search goes on.
 */
#include "service/SystemProxy.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <vector>

namespace {

// The entries are views into list, so its text must outlive them. Empty entries are dropped:
// "a;;b" gives two.
std::vector<std::string_view> SplitEntries(std::string_view list, std::string_view separators) {
    std::vector<std::string_view> entries;
    std::size_t at = 0;
    while (at < list.size()) {
        // Without a further separator find_first_of gives npos; min turns that into the end of the
        // list, so the last entry is kept and the loop ends.
        const std::size_t end = std::min(list.find_first_of(separators, at), list.size());
        if (end > at) {
            entries.push_back(list.substr(at, end - at));
        }
        at = end + 1;
    }
    return entries;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::optional<TProxyServer> ParseServer(std::string_view text) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (StartsWithNoCase(text, scheme)) {
            text.remove_prefix(scheme.size());
        }
    }
    if (const std::size_t slash = text.find('/'); slash != std::string_view::npos) {
        text = text.substr(0, slash);
    }
    TProxyServer server;
    std::string_view host = text;
    std::string_view port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        // The brackets are dropped and the colons inside them are not taken for a port:
        // "[::1]:8080" gives host "::1" and port "8080".
        host = text.substr(1, close - 1);
        if (close + 1 < text.size() && text[close + 1] == ':') {
            port = text.substr(close + 2);
        }
    } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    if (host.empty()) {
        return std::nullopt;
    }
    server.Host = std::string(host);
    server.Port = 80;
    if (!port.empty()) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The whole port text must be a number from 1 to 65535; "80a", "0" or "70000" rejects the
        // entry. An empty port, as in "proxy:", keeps 80.
        if (error != std::errc() || end != port.data() + port.size() || value == 0 ||
            value > 65535) {
            return std::nullopt;
        }
        server.Port = static_cast<std::uint16_t>(value);
    }
    return server;
}

// Matches text against pattern, "*" standing for any run of characters.
bool WildcardMatch(std::string_view pattern, std::string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Lets the "*" stand for nothing at first and remembers where to come back to.
            star = p++;
            resume = t;
        } else if (p < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                             std::tolower(static_cast<unsigned char>(text[t]))) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // On a mismatch the latest "*" takes one character more and the rest is tried again.
            // With "*ab" and "aab", "b" fails on the second "a", resume becomes 1 and "ab" then
            // matches.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up; stars left in the pattern match the empty rest.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

std::optional<TProxyServer> ProxyFromList(std::string_view list, bool secure) {
    const std::string_view wanted = secure ? "https=" : "http=";
    std::optional<TProxyServer> general;
    for (std::string_view entry : SplitEntries(list, "; \t\r\n")) {
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos) {
            // Kept only as a fallback, since an entry for the wanted scheme wins even when it
            // comes later: for http, "a:1;http=b:2" gives b with port 2.
            if (!general) {
                general = ParseServer(entry);
            }
        } else if (StartsWithNoCase(entry, wanted)) {
            if (auto server = ParseServer(entry.substr(wanted.size()))) {
                return server;
            }
        }
    }
    return general;
}

bool ProxyBypassed(std::string_view bypassList, const THttpUrl& url) {
    const std::string hostPort = url.Host + ":" + std::to_string(url.Port);
    const std::string_view scheme = url.Secure ? "https://" : "http://";
    for (std::string_view entry : SplitEntries(bypassList, ";, \t\r\n")) {
        if (StartsWithNoCase(entry, "<local>")) {
            // The colon rules out IPv6 literals, which have no dot either.
            if (url.Host.find_first_of(".:") == std::string::npos) {
                return true;
            }
            continue;
        }
        if (const std::size_t sep = entry.find("://"); sep != std::string_view::npos) {
            // The URL's scheme is the text and the entry's part up to "://" the prefix. As both
            // end in "://", they match only when equal. An entry with nothing after the scheme is
            // skipped.
            if (!StartsWithNoCase(scheme, entry.substr(0, sep + 3)) ||
                entry.size() - (sep + 3) == 0) {
                continue;
            }
            entry.remove_prefix(sep + 3);
        }
        // An IPv6 literal has colons of its own; only a bracketed one can carry a port.
        const bool withPort = entry.starts_with('[')
                                  ? entry.find("]:") != std::string_view::npos
                                  : std::count(entry.begin(), entry.end(), ':') == 1;
        if (withPort) {
            std::string bare(entry);
            // hostPort puts no brackets round the host, so the entry loses its own: "[::1]:8080"
            // is compared as "::1:8080".
            std::erase(bare, '[');
            std::erase(bare, ']');
            if (WildcardMatch(bare, hostPort)) {
                return true;
            }
        } else if (WildcardMatch(entry, url.Host)) {
            return true;
        }
    }
    return false;
}
