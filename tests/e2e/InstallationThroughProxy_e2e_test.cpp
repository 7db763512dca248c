// The whole installation through the window on a network whose only way out
// is the proxy the environment names (http_proxy, as libcurl reads it): a
// real squid on loopback, plain and asking for Basic authentication with the
// credentials in the variable. The program's URLs name a host that only squid
// resolves, so nothing reaches the demo service but through the proxy, and
// squid's access log shows the sign-in, the package and the invoice.
#include "app/InstallationTexts.h"
#include "app/MessageBoxes.h"
#include "app/qt/Program.h"
#include "app/qt/QStringAnsi.h"
#include "service/ServiceMessages.h"
#include "tests/common/ScopedHomeLinux.h"
#include "tests/common/ScopedProxyVariablesLinux.h"
#include "tests/common/SquidAccessLog.h"
#include "tests/common/SquidProxyLinux.h"
#include "tests/e2e/support/DemoSchool.h"
#include "tests/e2e/support/DemoServiceProcess.h"
#include "tests/e2e/support/InstalledFiles.h"

#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testproxy::TProxyAuth;
using testproxy::TSquidProxy;

namespace {

// The name of the demo service that only squid resolves.
constexpr std::string_view ProxiedHost = "sendara.test";

// The URL with the loopback address replaced by the name only squid knows.
std::string ThroughName(std::string url) {
    const std::string_view loopback = "127.0.0.1";
    if (const auto at = url.find(loopback); at != std::string::npos) {
        url.replace(at, loopback.size(), ProxiedHost);
    }
    return url;
}

// The demo service, squid in front of it and the window in a fresh home
// folder, its URLs naming the service by the proxied name; every message is
// recorded instead of shown.
class ThroughSquid {
public:
    ThroughSquid(TProxyAuth auth, const std::string& user, const std::string& password)
        : squid_(auth, {std::string(ProxiedHost)}),
          variables_({{"http_proxy", squid_.Url(user, password)}}),
          serviceUrl_(ThroughName(service_.ServiceBaseUrl())),
          packageUrl_(ThroughName(service_.PackageBaseUrl())),
          program_({}, {serviceUrl_, packageUrl_}) {
        form_.show();
    }

    void Run() { SignInAsDemoSchoolAndRun(form_); }

    const TForm1& Form() const { return form_; }
    const std::vector<QString>& Shown() const { return shown_; }
    fs::path InstallFolder() const { return home_.Documents() / "ProgramaSendara23_24"; }
    const std::string& ServiceUrl() const { return serviceUrl_; }
    const std::string& PackageUrl() const { return packageUrl_; }
    // squid's log once a request whose URL holds text is in it (squid writes a
    // line when its answer has gone out); what there is after 30 s.
    std::vector<testproxy::TLoggedRequest> LoggedOnce(const std::string& text) const {
        squid_.WaitForLog(text);
        return testproxy::ParseAccessLog(squid_.AccessLog());
    }

private:
    const DemoServiceProcess service_;
    const TSquidProxy squid_;
    const ScopedProxyVariables variables_;
    const ScopedHome home_;
    const std::string serviceUrl_;
    const std::string packageUrl_;
    std::vector<QString> shown_;
    const ScopedMessageHandler answer_{[this](const TShownMessage& message) {
        shown_.push_back(QString::fromStdString(message.Text));
    }};
    TProgram program_;
    TForm1& form_ = program_.Form;
};

struct TProxyCase {
    const char* Name;
    TProxyAuth Auth;
    const char* User; // empty: no credentials in the variable
    const char* Password;
    const char* LoggedUser; // as squid logs the user of each request
};

void PrintTo(const TProxyCase& row, std::ostream* out) {
    *out << row.Name;
}

const TProxyCase ProxyCases[] = {
    {"plain", TProxyAuth::None, "", "", "-"},
    {"basic", TProxyAuth::Basic, "sendara", "s3creto", "sendara"},
};

class InstallationThroughProxy : public ::testing::TestWithParam<TProxyCase> {};

TEST_P(InstallationThroughProxy, EveryRequestGoesThroughTheProxyAndThePackageInstalls) {
    const TProxyCase& c = GetParam();
    ASSERT_TRUE(testproxy::SquidInstalled()) << "scripts/install-deps.sh installs squid";
    ThroughSquid run(c.Auth, c.User, c.Password);
    run.Run();

    ASSERT_TRUE(run.Form().isVisible() && run.Form().ImageFin->isVisible())
        << "the finished screen\n"
        << testproxy::Describe(run.LoggedOnce("ficha2.php"));
    EXPECT_EQ(run.Shown(), std::vector<QString>{AnsiToQString(texts::InvoiceSaved)});
    ExpectInstalledDemoPackage(run.InstallFolder());
    const std::string invoice = PdfText(run.InstallFolder() / "Factura23_24.pdf");
    EXPECT_NE(invoice.find(DemoSchool().InvoiceNumber), std::string::npos) << invoice;

    testproxy::ExpectEachPassedOnOnce(run.LoggedOnce("facturaDel.php"),
                                      {{"sign-in", run.ServiceUrl() + "ficha2.php?"},
                                       {"package", run.PackageUrl() + "sendara.zip"},
                                       {"invoice", run.ServiceUrl() + "facturaDel.php?"}},
                                      c.LoggedUser, c.Auth != TProxyAuth::None);
}

INSTANTIATE_TEST_SUITE_P(Squid, InstallationThroughProxy, ::testing::ValuesIn(ProxyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A proxy that asks for credentials the variable does not give: the sign-in
// fails with the connection message, and nothing got past the proxy.
TEST(InstallationThroughProxyAskingForCredentials,
     NoneGivenStopsTheSignInWithTheConnectionMessage) {
    ASSERT_TRUE(testproxy::SquidInstalled()) << "scripts/install-deps.sh installs squid";
    ThroughSquid run(TProxyAuth::Basic, "", "");
    run.Run();

    EXPECT_EQ(run.Shown(), std::vector<QString>{AnsiToQString(ConnectionFailedMessage)});
    EXPECT_TRUE(run.Form().isVisible()) << "the program stays open";
    EXPECT_TRUE(run.Form().PanelControl->isVisible()) << "on the sign-in panel";
    EXPECT_FALSE(fs::exists(run.InstallFolder() / "sendara.zip")) << "no download began";
    const std::vector<testproxy::TLoggedRequest> logged = run.LoggedOnce("ficha2.php");
    int refused = 0;
    for (const testproxy::TLoggedRequest& entry : logged) {
        if (entry.Method == "-") {
            continue;
        }
        EXPECT_EQ(entry.Result, "TCP_DENIED/407") << testproxy::Describe(logged);
        EXPECT_TRUE(entry.Url.starts_with(run.ServiceUrl() + "ficha2.php?"))
            << testproxy::Describe(logged);
        ++refused;
    }
    EXPECT_EQ(refused, 1) << "asked once, not again without credentials\n"
                          << testproxy::Describe(logged);
}

} // namespace
