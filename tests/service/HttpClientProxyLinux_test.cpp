// The Linux client through the proxy that the environment names: the request
// in absolute form with the same fields in the same order, the variables
// libcurl reads, and a real squid plain, with Basic authentication and with
// NTLM.

#include "service/HttpClient.h"
#include "support/ProxyRoutes.h"
#include "support/SelfSignedTlsServer.h"
#include "tests/common/ScopedProxyVariablesLinux.h"
#include "tests/common/SquidProxyLinux.h"
#include "tests/common/TestHttpServer.h"

#include <gtest/gtest.h>
#include <map>

using testhttp::TReply;
using testproxy::TProxyAuth;
using testproxy::TSquidProxy;

namespace {

// "http://127.0.0.1:<port>" without the final "/".
std::string ProxyUrl(const testhttp::TTestHttpServer& proxy) {
    std::string url = proxy.Url();
    url.pop_back();
    return url;
}

TEST(HttpClientProxy, AnHttpRequestGoesToTheProxyInAbsoluteFormWithTheSameFields) {
    testhttp::TTestHttpServer origin;
    testhttp::TTestHttpServer proxy;
    origin.Reply(TReply::Text("direct"));
    proxy.Reply(TReply::Text("proxied"));
    THttpClient client;
    client.Request.Pragma = "no-cache";
    client.Request.CacheControl = "no-cache";
    TMemorySink direct;
    {
        const ScopedProxyVariables none({});
        client.Get(origin.Url("sendara/ficha2.php?id=a%20b&clave=x"), direct);
    }
    TMemorySink proxied;
    {
        const ScopedProxyVariables variables({{"http_proxy", ProxyUrl(proxy)}});
        client.Get("http://sendara.test:8080/sendara/ficha2.php?id=a%20b&clave=x", proxied);
    }
    EXPECT_EQ(direct.Data(), "direct");
    EXPECT_EQ(proxied.Data(), "proxied");
    ASSERT_EQ(origin.RequestCount(), 1u);
    ASSERT_EQ(proxy.RequestCount(), 1u);
    const std::string raw = proxy.Requests()[0].Raw;
    EXPECT_EQ(raw, "GET http://sendara.test:8080/sendara/ficha2.php?id=a%20b&clave=x HTTP/1.1\r\n"
                   "Host: sendara.test:8080\r\n" +
                       AfterHostLine(origin.Requests()[0].Raw));
    EXPECT_EQ(proxy.Requests()[0].Field("Proxy-Connection"), std::nullopt);
}

// Which variables send a request to the proxy: libcurl's reading of them.
// (It takes no upper-case HTTP_PROXY, which a CGI program's environment could
// set from a request's "Proxy" field.)
TEST(HttpClientProxy, TheVariablesChooseTheProxyOrNone) {
    struct TCase {
        const char* Name;
        std::map<std::string, std::string> Variables; // "PROXY" stands for the proxy's URL
        bool ViaProxy;
    };
    const TCase cases[] = {
        {"none", {}, false},
        {"http_proxy", {{"http_proxy", "PROXY"}}, true},
        {"all_proxy", {{"all_proxy", "PROXY"}}, true},
        {"ALL_PROXY", {{"ALL_PROXY", "PROXY"}}, true},
        {"https_proxy_only", {{"https_proxy", "PROXY"}, {"HTTPS_PROXY", "PROXY"}}, false},
        {"no_proxy_names_the_host", {{"http_proxy", "PROXY"}, {"no_proxy", "127.0.0.1"}}, false},
        {"NO_PROXY_names_the_host", {{"http_proxy", "PROXY"}, {"NO_PROXY", "127.0.0.1"}}, false},
        {"no_proxy_names_another",
         {{"http_proxy", "PROXY"}, {"no_proxy", "sendara.example,10.0.0.1"}},
         true},
        {"no_proxy_star", {{"http_proxy", "PROXY"}, {"no_proxy", "*"}}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRouteServers servers;
        std::map<std::string, std::string> variables;
        for (const auto& [name, value] : c.Variables) {
            variables[name] = value == "PROXY" ? ProxyUrl(servers.Proxy) : value;
        }
        const ScopedProxyVariables scoped(variables);
        THttpClient client;
        ExpectRoute(client, servers, c.ViaProxy);
    }
}

struct TSquidCase {
    const char* Name;
    TProxyAuth Auth;
    const char* User; // empty: no credentials in the variable
    const char* Password;
    int Status; // 0: the request succeeds; else the status it fails with
};

const TSquidCase SquidCases[] = {
    {"plain", TProxyAuth::None, "", "", 0},
    {"basic", TProxyAuth::Basic, "sendara", "s3creto", 0},
    {"basic_wrong_password", TProxyAuth::Basic, "sendara", "otra", 407},
    {"basic_no_credentials", TProxyAuth::Basic, "", "", 407},
    {"ntlm", TProxyAuth::Ntlm, "colegio", "cualquiera", 0},
    {"ntlm_no_credentials", TProxyAuth::Ntlm, "", "", 407},
};

class HttpClientThroughSquid : public ::testing::TestWithParam<TSquidCase> {};

TEST_P(HttpClientThroughSquid, ReachesTheServiceOrFailsWithTheProxysStatus) {
    const TSquidCase& c = GetParam();
    ASSERT_TRUE(testproxy::SquidInstalled()) << "scripts/install-deps.sh installs squid";
    const TSquidProxy squid(c.Auth, {"sendara.test"});
    testhttp::TTestHttpServer origin;
    const std::string body(200'000, 'z');
    origin.Reply(TReply::Text(body));
    const ScopedProxyVariables variables({{"http_proxy", squid.Url(c.User, c.Password)}});
    THttpClient client;
    std::vector<std::int64_t> begins;
    client.OnWorkBegin = [&](TWorkMode, std::int64_t length) { begins.push_back(length); };
    TMemorySink sink;
    try {
        client.Get(ThroughSquidUrl(origin), sink);
        EXPECT_EQ(c.Status, 0) << "the request succeeded";
        ExpectPassedOnBySquid(origin, body, sink.Data(), begins, squid.AccessLog());
    } catch (const EHttpError& error) {
        EXPECT_EQ(error.Status(), c.Status) << error.what() << "\n" << squid.AccessLog();
        ExpectStoppedBySquid(origin, sink.Data());
    }
}

// https:// goes through a CONNECT tunnel, inside which TLS runs as it does
// without a proxy: the server's self-signed certificate is refused, as it is
// when the client reaches the server directly, and squid's "200 Connection
// established" is no response of ours.
TEST(HttpClientProxy, AnHttpsRequestGoesThroughATunnelWithTheSameTls) {
    ASSERT_TRUE(testproxy::SquidInstalled()) << "scripts/install-deps.sh installs squid";
    const TSquidProxy squid(TProxyAuth::None);
    const TSelfSignedTlsServer server;
    const ScopedProxyVariables variables({{"https_proxy", squid.Url()}});
    THttpClient client;
    int begins = 0;
    client.OnWorkBegin = [&](TWorkMode, std::int64_t) { ++begins; };
    TMemorySink sink;
    try {
        client.Get(server.Url(), sink);
        FAIL() << "a self-signed certificate must be refused";
    } catch (const EHttpError& error) {
        EXPECT_EQ(error.Failure(), THttpFailure::Certificate) << error.what();
    }
    EXPECT_EQ(begins, 0);
    EXPECT_EQ(sink.Data(), "");
    // squid logs a tunnel once it has closed it.
    const std::string hostPort = server.Url().substr(8, server.Url().find('/', 8) - 8);
    EXPECT_TRUE(squid.WaitForLog("CONNECT " + hostPort)) << squid.AccessLog();
}

INSTANTIATE_TEST_SUITE_P(Squid, HttpClientThroughSquid, ::testing::ValuesIn(SquidCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
