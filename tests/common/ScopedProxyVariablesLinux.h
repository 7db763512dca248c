#pragma once

// The proxy variables libcurl reads, for one test: every one of them unset,
// then the given ones set; all put back as they were on destruction. libcurl
// reads them at each request, so a client made before still sees them.
// (Linux: Windows takes the proxy from the user's Internet settings.)

#include <map>
#include <optional>
#include <string>

class ScopedProxyVariables {
public:
    explicit ScopedProxyVariables(const std::map<std::string, std::string>& values);
    ~ScopedProxyVariables();
    ScopedProxyVariables(const ScopedProxyVariables&) = delete;
    ScopedProxyVariables& operator=(const ScopedProxyVariables&) = delete;

private:
    std::map<std::string, std::optional<std::string>> saved_;
};
