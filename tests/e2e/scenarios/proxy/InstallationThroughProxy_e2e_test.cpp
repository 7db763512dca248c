// The whole installation through the window on a network whose only way out
// is the proxy the system names (support/ProxyRoute.h): a real squid on
// loopback, plain and asking for Basic authentication. squid's access log
// shows the sign-in, the package and the invoice, each passed on once.
#include "app/InstallationTexts.h"
#include "tests/common/SquidAccessLog.h"
#include "tests/e2e/scenarios/support/ProgramRun.h"
#include "tests/e2e/scenarios/support/ProgramUnderTest.h"
#include "tests/e2e/scenarios/support/ProxyRoute.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TProxyCase {
    const char* Name;
    TProxyKind Kind;
    const char* LoggedUser; // as squid logs the user of each request
};

void PrintTo(const TProxyCase& row, std::ostream* out) {
    *out << row.Name;
}

constexpr TProxyCase ProxyCases[] = {
    {"plain", TProxyKind::Plain, "-"},
    {"basic", TProxyKind::Basic, ProxyUser},
};

class InstallationThroughProxy : public ::testing::TestWithParam<TProxyCase> {};

TEST_P(InstallationThroughProxy, EveryRequestGoesThroughTheProxyAndThePackageInstalls) {
    const TProxyCase& c = GetParam();
    const std::unique_ptr<IDemoService> service = StartDemoService(TServiceSpeed::AsFastAsItGoes);
    if (!service) {
        GTEST_SKIP() << NoDemoService;
    }
    const std::unique_ptr<IProxyRoute> route = ThroughSquid(c.Kind, *service);
    ASSERT_NE(route, nullptr);
    const auto folders = FreshUser();
    const TServiceUrls urls = route->Urls();

    TProgramRun run(*folders, urls, *service);
    run.Run();
    ASSERT_TRUE(run.Finished()) << "the finished screen\n"
                                << testproxy::Describe(route->LoggedOnce("ficha2.php"));
    EXPECT_EQ(run.Shown(), std::vector<TAnsiString>{texts::InvoiceSaved});
    service->ExpectInstalled(folders->InstallFolder());
    ExpectInvoiceReads(folders->InstallFolder() / "Factura23_24.pdf");

    testproxy::ExpectEachPassedOnOnce(route->LoggedOnce("facturaDel.php"),
                                      {{"sign-in", urls.ServiceBaseUrl + "ficha2.php?"},
                                       {"package", urls.PackageBaseUrl + "sendara.zip"},
                                       {"invoice", urls.ServiceBaseUrl + "facturaDel.php?"}},
                                      c.LoggedUser, c.Kind == TProxyKind::Basic);
}

INSTANTIATE_TEST_SUITE_P(Squid, InstallationThroughProxy, ::testing::ValuesIn(ProxyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
