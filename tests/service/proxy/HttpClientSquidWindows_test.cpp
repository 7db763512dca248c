// The Windows client through a real squid set in the user's Internet
// settings: plain and with Basic authentication, for http:// and for an
// https:// tunnel. with-squid.sh starts the proxies around the program.

#include "service/HttpClient.h"
#include "service/ProxyAuthenticationWindows.h"
#include "support/ProxyRoutes.h"
#include "support/SelfSignedTlsServer.h"
#include "tests/common/TestHttpServer.h"
#include "tests/service/proxy/support/InternetSettingsWindows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using testhttp::TReply;
using testhttp::TTestHttpServer;

namespace {

// The port of the squid that with-squid.sh started under that variable.
std::string SquidAddress(const char* variable) {
    const char* port = std::getenv(variable);
    return port == nullptr ? std::string() : "127.0.0.1:" + std::string(port);
}

struct TSquidCase {
    const char* Name;
    const char* Variable;
    std::optional<TProxyCredentials> Credentials;
    bool Succeeds;
};

const TSquidCase SquidCases[] = {
    {"plain", "SENDARA_SQUID_PLAIN", std::nullopt, true},
    {"basic", "SENDARA_SQUID_BASIC", TProxyCredentials{"sendara", "", "s3creto"}, true},
    {"basic_wrong_password", "SENDARA_SQUID_BASIC", TProxyCredentials{"sendara", "", "otra"},
     false},
    {"basic_no_credentials", "SENDARA_SQUID_BASIC", std::nullopt, false},
};

class HttpClientWindowsThroughSquid : public ::testing::TestWithParam<TSquidCase> {};

TEST_P(HttpClientWindowsThroughSquid, ReachesTheServiceOrFailsAsAConnectionFailure) {
    const TSquidCase& c = GetParam();
    const std::string squid = SquidAddress(c.Variable);
    ASSERT_FALSE(squid.empty()) << "run through tests/e2e-win32/with-squid.sh";
    TTestHttpServer origin;
    const std::string body(200'000, 'z');
    origin.Reply(TReply::Text(body));
    const ScopedInternetSettings settings{TInternetSettings(squid)};
    const ScopedProxyCredentials credentials(c.Credentials);
    THttpClient client;
    std::vector<std::int64_t> begins;
    client.OnWorkBegin = [&](TWorkMode, std::int64_t length) { begins.push_back(length); };
    TMemorySink sink;
    try {
        client.Get(ThroughSquidUrl(origin), sink);
        EXPECT_TRUE(c.Succeeds) << "the request succeeded";
        ExpectPassedOnBySquid(origin, body, sink.Data(), begins);
    } catch (const EHttpError& error) {
        EXPECT_FALSE(c.Succeeds) << error.what();
        EXPECT_EQ(error.Failure(), THttpFailure::Connect) << error.what();
        ExpectStoppedBySquid(origin, sink.Data());
    }
}

// https:// goes through a CONNECT tunnel, authenticated as above, inside which
// TLS runs as it does without a proxy: the server's self-signed certificate
// is refused, which shows that the handshake got through the proxy.
TEST_P(HttpClientWindowsThroughSquid, AnHttpsTunnelPassesTheProxyOrFailsThere) {
    const TSquidCase& c = GetParam();
    const std::string squid = SquidAddress(c.Variable);
    ASSERT_FALSE(squid.empty()) << "run through tests/e2e-win32/with-squid.sh";
    const TSelfSignedTlsServer server;
    const ScopedInternetSettings settings{TInternetSettings(squid)};
    const ScopedProxyCredentials credentials(c.Credentials);
    THttpClient client;
    TMemorySink sink;
    try {
        client.Get(server.Url(), sink);
        ADD_FAILURE() << "a self-signed certificate must be refused";
    } catch (const EHttpError& error) {
        EXPECT_EQ(error.Failure(), c.Succeeds ? THttpFailure::Certificate : THttpFailure::Connect)
            << error.what();
    }
    EXPECT_EQ(sink.Data(), "");
}

INSTANTIATE_TEST_SUITE_P(Squid, HttpClientWindowsThroughSquid, ::testing::ValuesIn(SquidCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
