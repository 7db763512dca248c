#pragma once

// The proxy that the user's system names for a request. On Windows it is read
// from the user's Internet settings through WinHTTP (the manual proxy and its
// bypass list, automatic detection and a configuration script); on Linux
// libcurl reads the proxy variables itself, so nothing is found here.
// The parsing of the settings' strings is the same everywhere.

#include "service/HttpUrl.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct TProxyServer {
    std::string Host;
    std::uint16_t Port = 0;
    bool operator==(const TProxyServer&) const = default;
};

// The proxy for an http:// (secure false) or https:// request from a proxy
// list as Windows keeps it: entries separated by ";" or white space, each
// "host:port" for every scheme or "scheme=host:port" for one ("http=",
// "https="), "http://" before the host allowed. The first entry that serves
// the scheme wins; none when no entry does. A missing port is 80.
std::optional<TProxyServer> ProxyFromList(std::string_view list, bool secure);

// Whether host (with port, the URL's) goes direct by a bypass list: entries
// separated by ";", "," or white space, "*" matching any run of characters,
// letters compared without case; "<local>" matches every name without a dot.
// An entry with ":port" matches only that port; one with a scheme only hosts
// named so.
bool ProxyBypassed(std::string_view bypassList, const THttpUrl& url);

// How long the system's proxy discovery (automatic detection, a
// configuration script) may take before the request goes direct.
inline constexpr std::chrono::seconds ProxyLookupLimit{5};

// The proxy that the system names for url; none for a direct connection.
// Settings that cannot be read mean a direct connection. A discovery that
// takes longer than ProxyLookupLimit counts as one that found nothing: the
// manual settings apply, and without them the connection is direct. The
// discovery runs off the calling thread, which meanwhile calls step at least
// every 20 ms (the client's pump); what step throws (the abort) ends the
// wait at once and leaves here. Nothing else is thrown.
std::optional<TProxyServer> SystemProxyFor(const THttpUrl& url, const std::function<void()>& step);
