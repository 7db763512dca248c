/*
 * Reads the scripts' environment variables, an unset one as empty, and takes the service's port
 * from the package URL.
 */
#include "support/ScriptSettings.h"

#include <charconv>
#include <cstdlib>

std::string Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::uint16_t DemoServicePort() {
    // "http://127.0.0.1:<port>/"
    const std::string url = Setting("SENDARA_DEMO_PACKAGE_URL");
    const auto colon = url.rfind(':');
    std::uint16_t port = 0;
    if (colon != std::string::npos) {
        // Stops at the slash; on failure port stays 0.
        std::from_chars(url.data() + colon + 1, url.data() + url.size(), port);
    }
    return port;
}
