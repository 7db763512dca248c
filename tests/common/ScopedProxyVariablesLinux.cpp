/*
 * Saves and clears the eight proxy variables, then sets the given ones; the destructor goes
 * through what was saved. Both spellings are cleared because names on Linux differ by case.
 */
#include "tests/common/ScopedProxyVariablesLinux.h"

#include <cstdlib>

ScopedProxyVariables::ScopedProxyVariables(const std::map<std::string, std::string>& values) {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        const char* old = std::getenv(name);
        // nullopt marks a variable to be unset again, not left empty.
        saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        ::unsetenv(name);
    }
    for (const auto& [name, value] : values) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}

ScopedProxyVariables::~ScopedProxyVariables() {
    for (const auto& [name, value] : saved_) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
}
