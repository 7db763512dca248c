// On Linux libcurl reads the proxy variables (http_proxy, https_proxy,
// no_proxy and their upper-case forms) itself; the client sets nothing here.

#include "service/SystemProxy.h"

std::optional<TProxyServer> SystemProxyFor(const THttpUrl&) {
    return std::nullopt;
}
