// The proxy the Linux program goes through, as libcurl reads it from the
// environment (http_proxy, with the credentials in it): a real squid on
// loopback that the test starts, set up for the shared scenario of a whole
// installation through it (scenarios/proxy/), and a 407 that no credentials
// answer, which only this program's proxy can leave unanswered.
#include "service/ServiceMessages.h"
#include "tests/common/ScopedProxyVariablesLinux.h"
#include "tests/common/SquidAccessLog.h"
#include "tests/common/SquidProxyLinux.h"
#include "tests/e2e/scenarios/support/ProgramRun.h"
#include "tests/e2e/scenarios/support/ProxyRoute.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testproxy::TProxyAuth;
using testproxy::TSquidProxy;

namespace {

// squid in front of the service, named in http_proxy with the given
// credentials (none when empty) for as long as the object lives.
class TEnvironmentRoute final : public IProxyRoute {
public:
    TEnvironmentRoute(TProxyAuth auth, const std::string& user, const std::string& password,
                      const IDemoService& service)
        : squid_(auth, {std::string(ProxiedHost)}, ProxyUser, ProxyPassword),
          variables_({{"http_proxy", squid_.Url(user, password)}}),
          urls_{ThroughName(service.Urls().ServiceBaseUrl),
                ThroughName(service.Urls().PackageBaseUrl)} {}

    TServiceUrls Urls() const override { return urls_; }
    std::vector<testproxy::TLoggedRequest> LoggedOnce(std::string_view text) const override {
        squid_.WaitForLog(std::string(text));
        return testproxy::ParseAccessLog(squid_.AccessLog());
    }

private:
    const TSquidProxy squid_;
    const ScopedProxyVariables variables_;
    const TServiceUrls urls_;
};

} // namespace

std::unique_ptr<IProxyRoute> ThroughSquid(TProxyKind kind, const IDemoService& service) {
    if (!testproxy::SquidInstalled()) {
        ADD_FAILURE() << "scripts/install-deps.sh installs squid";
        return nullptr;
    }
    if (kind == TProxyKind::Plain) {
        return std::make_unique<TEnvironmentRoute>(TProxyAuth::None, "", "", service);
    }
    return std::make_unique<TEnvironmentRoute>(TProxyAuth::Basic, ProxyUser, ProxyPassword,
                                               service);
}

namespace {

// A proxy that asks for credentials the variable does not give: the sign-in
// fails with the connection message, and nothing got past the proxy.
TEST(InstallationThroughProxyAskingForCredentials,
     NoneGivenStopsTheSignInWithTheConnectionMessage) {
    ASSERT_TRUE(testproxy::SquidInstalled()) << "scripts/install-deps.sh installs squid";
    const std::unique_ptr<IDemoService> service = StartDemoService(TServiceSpeed::AsFastAsItGoes);
    const TEnvironmentRoute route(TProxyAuth::Basic, "", "", *service);
    const auto folders = FreshUser();
    TProgramRun run(*folders, route.Urls(), *service);
    run.Run();

    EXPECT_EQ(run.Shown(), std::vector<TAnsiString>{ConnectionFailedMessage});
    EXPECT_TRUE(run.Window().Visible(TControl::Form1)) << "the program stays open";
    EXPECT_TRUE(run.Window().Visible(TControl::PanelControl)) << "on the sign-in panel";
    EXPECT_FALSE(fs::exists(folders->InstallFolder() / "sendara.zip")) << "no download began";
    const std::vector<testproxy::TLoggedRequest> logged = route.LoggedOnce("ficha2.php");
    int refused = 0;
    for (const testproxy::TLoggedRequest& entry : logged) {
        if (entry.Method == "-") {
            continue;
        }
        EXPECT_EQ(entry.Result, "TCP_DENIED/407") << testproxy::Describe(logged);
        EXPECT_TRUE(entry.Url.starts_with(route.Urls().ServiceBaseUrl + "ficha2.php?"))
            << testproxy::Describe(logged);
        ++refused;
    }
    EXPECT_EQ(refused, 1) << "asked once, not again without credentials\n"
                          << testproxy::Describe(logged);
}

} // namespace
