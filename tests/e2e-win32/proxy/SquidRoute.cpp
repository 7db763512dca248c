// The proxy the Win32 program goes through: the user's Internet settings in
// the registry, as the Internet settings dialog stores them, naming one of the
// squids that with-squid.sh started around the program. The Windows program
// has no proxy password of its own (Windows keeps none): Basic gets the tests'
// explicit credentials.
#include "tests/e2e/scenarios/support/ProxyRoute.h"

#include "service/ProxyAuthenticationWindows.h"
#include "support/ScriptSettings.h"
#include "tests/common/ZipWriter.h"
#include "tests/service/proxy/support/InternetSettingsWindows.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

class TInternetSettingsRoute final : public IProxyRoute {
public:
    TInternetSettingsRoute(const std::string& port, fs::path log,
                           std::optional<TProxyCredentials> credentials,
                           const IDemoService& service)
        : log_(std::move(log)), settings_(TInternetSettings("127.0.0.1:" + port)),
          credentials_(std::move(credentials)), urls_{ThroughName(service.Urls().ServiceBaseUrl),
                                                      ThroughName(service.Urls().PackageBaseUrl)} {}

    TServiceUrls Urls() const override { return urls_; }
    std::vector<testproxy::TLoggedRequest> LoggedOnce(std::string_view text) const override {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            const std::string logged = ziptest::ReadFile(log_);
            if (logged.find(text) != std::string::npos ||
                std::chrono::steady_clock::now() >= until) {
                return testproxy::ParseAccessLog(logged);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

private:
    const fs::path log_;
    const ScopedInternetSettings settings_;
    const ScopedProxyCredentials credentials_;
    const TServiceUrls urls_;
};

} // namespace

std::unique_ptr<IProxyRoute> ThroughSquid(TProxyKind kind, const IDemoService& service) {
    const std::string variable =
        kind == TProxyKind::Plain ? "SENDARA_SQUID_PLAIN" : "SENDARA_SQUID_BASIC";
    const std::string port = Setting(variable.c_str());
    if (port.empty()) {
        ADD_FAILURE() << "run through tests/e2e-win32/with-squid.sh";
        return nullptr;
    }
    std::optional<TProxyCredentials> credentials;
    if (kind == TProxyKind::Basic) {
        credentials = TProxyCredentials{ProxyUser, "", ProxyPassword};
    }
    return std::make_unique<TInternetSettingsRoute>(port, Setting((variable + "_LOG").c_str()),
                                                    std::move(credentials), service);
}
