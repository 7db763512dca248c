// The whole installation through the Win32 window on a network whose only way
// out is the proxy of the user's Internet settings: a real squid on loopback
// (with-squid.sh), plain and asking for Basic authentication, set in the
// registry as the Internet settings dialog stores it. The program's URLs name
// a host that only squid resolves, so nothing reaches the demo service but
// through the proxy, and squid's access log shows the sign-in, the package and
// the invoice.
#include "app/InstallationTexts.h"
#include "platform/ComApartment.h"
#include "service/ProxyAuthentication.h"
#include "support/DemoSignIn.h"
#include "support/InstalledPackage.h"
#include "support/ProgramRun.h"
#include "tests/common/SquidAccessLog.h"
#include "tests/common/ZipWriter.h"
#include "tests/service/proxy/support/InternetSettings.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using testproxy::Describe;
using testproxy::ExpectEachPassedOnOnce;
using testproxy::ParseAccessLog;
using testproxy::TLoggedRequest;

namespace {

// The URL with the loopback address replaced by the name only squid knows.
std::string ThroughName(std::string url) {
    const std::string_view loopback = "127.0.0.1";
    if (const auto at = url.find(loopback); at != std::string::npos) {
        url.replace(at, loopback.size(), "sendara.test");
    }
    return url;
}

// What squid has logged once a request whose URL holds text is there (squid
// writes a line when its answer has gone out); what there is after 30 s.
std::vector<TLoggedRequest> LoggedOnce(const fs::path& log, std::string_view text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        if (ziptest::ReadFile(log).find(text) != std::string::npos ||
            std::chrono::steady_clock::now() >= until) {
            return ParseAccessLog(ziptest::ReadFile(log));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

struct TProxyCase {
    const char* Name;
    const char* Variable; // with-squid.sh's variable of the squid's port
    std::optional<TProxyCredentials> Credentials;
    const char* LoggedUser; // as squid logs the user of each request
};

void PrintTo(const TProxyCase& row, std::ostream* out) {
    *out << row.Name;
}

// The Windows program has no proxy password of its own (Windows keeps none):
// Basic gets the tests' explicit credentials.
const TProxyCase ProxyCases[] = {
    {"plain", "SENDARA_SQUID_PLAIN", std::nullopt, "-"},
    {"basic", "SENDARA_SQUID_BASIC", TProxyCredentials{"sendara", "", "s3creto"}, "sendara"},
};

class InstallationThroughProxy : public ::testing::TestWithParam<TProxyCase> {};

TEST_P(InstallationThroughProxy, EveryRequestGoesThroughTheProxyAndThePackageInstalls) {
    const TProxyCase& c = GetParam();
    if (Setting("SENDARA_DEMO_SERVICE_URL").empty()) {
        GTEST_SKIP() << "no demo service: configure the Windows build with "
                        "-DSENDARA_DEMO_SERVICE=<Linux build>/bin/sendara-demo-service";
    }
    const std::string port = Setting(c.Variable);
    ASSERT_FALSE(port.empty()) << "run through tests/e2e-win32/with-squid.sh";
    const fs::path log = Setting((std::string(c.Variable) + "_LOG").c_str());
    const platform::TComApartment com;
    const TTempUserFolders folders;
    const ScopedInternetSettings settings{TInternetSettings("127.0.0.1:" + port)};
    const ScopedProxyCredentials credentials(c.Credentials);
    const std::string serviceUrl = ThroughName(Setting("SENDARA_DEMO_SERVICE_URL"));
    const std::string packageUrl = ThroughName(Setting("SENDARA_DEMO_PACKAGE_URL"));

    TProgramRun run(folders, {serviceUrl, packageUrl});
    run.Run();
    ASSERT_TRUE(run.Finished()) << Describe(ParseAccessLog(ziptest::ReadFile(log)));
    EXPECT_EQ(run.Shown(), std::vector<TAnsiString>{texts::InvoiceSaved});
    ExpectInstalledPackage(folders.InstallFolder(), Setting("SENDARA_DEMO_ITEMS"));

    ExpectEachPassedOnOnce(LoggedOnce(log, "facturaDel.php"),
                           {{"sign-in", serviceUrl + "ficha2.php?"},
                            {"package", packageUrl + "sendara.zip"},
                            {"invoice", serviceUrl + "facturaDel.php?"}},
                           c.LoggedUser, c.Credentials.has_value());
}

INSTANTIATE_TEST_SUITE_P(Squid, InstallationThroughProxy, ::testing::ValuesIn(ProxyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
