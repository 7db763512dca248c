// On Linux libcurl reads the proxy variables (http_proxy, https_proxy,
// no_proxy and their upper-case forms) itself, at once: there is no
// discovery to wait for, and the client sets nothing here.

#include "service/SystemProxy.h"

std::optional<TProxyServer> SystemProxyFor(const THttpUrl&, const std::function<void()>&) {
    return std::nullopt;
}
