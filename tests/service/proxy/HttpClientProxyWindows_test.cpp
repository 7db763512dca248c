// The Windows client through the proxy of the user's Internet settings, as the
// settings dialog stores them in the registry: the request in absolute form
// with the same fields in the same order, a CONNECT tunnel for https, the
// bypass list, and the answers to a proxy's 407.

#include "service/HttpClient.h"
#include "service/ProxyAuthenticationWindows.h"
#include "service/SystemProxy.h"
#include "support/ProxyRoutes.h"
#include "tests/common/TestHttpServer.h"
#include "tests/service/proxy/support/InternetSettingsWindows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using testhttp::TRecordedRequest;
using testhttp::TReply;
using testhttp::TTestHttpServer;

namespace {

std::string Address(const TTestHttpServer& server) {
    return "127.0.0.1:" + std::to_string(server.Port());
}

TEST(HttpClientWindowsProxy, AnHttpRequestGoesToTheProxyInAbsoluteFormWithTheSameFields) {
    TTestHttpServer origin;
    TTestHttpServer proxy;
    origin.Reply(TReply::Text("direct"));
    proxy.Reply(TReply::Text("proxied"));
    TMemorySink direct;
    {
        const ScopedInternetSettings none(TInternetSettings{});
        THttpClient client;
        client.Request.Pragma = "no-cache";
        client.Request.CacheControl = "no-cache";
        client.Get(origin.Url("sendara/ficha2.php?id=a%20b&clave=x"), direct);
    }
    TMemorySink proxied;
    {
        const ScopedInternetSettings settings{TInternetSettings(Address(proxy))};
        THttpClient client;
        client.Request.Pragma = "no-cache";
        client.Request.CacheControl = "no-cache";
        client.Get("http://sendara.test:8080/sendara/ficha2.php?id=a%20b&clave=x#frag", proxied);
    }
    EXPECT_EQ(direct.Data(), "direct");
    EXPECT_EQ(proxied.Data(), "proxied");
    ASSERT_EQ(origin.RequestCount(), 1u);
    ASSERT_EQ(proxy.RequestCount(), 1u);
    EXPECT_EQ(proxy.Requests()[0].Raw,
              "GET http://sendara.test:8080/sendara/ficha2.php?id=a%20b&clave=x HTTP/1.1\r\n"
              "Host: sendara.test:8080\r\n" +
                  AfterHostLine(origin.Requests()[0].Raw));
}

// The proxy for each scheme and the bypass list, as the dialog stores them.
TEST(HttpClientWindowsProxy, TheSettingsChooseTheProxyOrNone) {
    struct TCase {
        const char* Name;
        const char* ProxyServer; // "PROXY" stands for the proxy's address
        const char* ProxyOverride;
        bool ViaProxy;
    };
    const TCase cases[] = {
        {"none", "", "", false},
        {"one_for_all", "PROXY", "", true},
        {"per_scheme", "ftp=10.0.0.9:21;http=PROXY;https=10.0.0.9:8443", "", true},
        {"https_only", "https=PROXY", "", false},
        {"bypassed_by_name", "PROXY", "sendara.example;127.0.0.1", false},
        {"bypassed_by_wildcard", "PROXY", "*.example.org 127.0.*", false},
        {"bypassed_with_its_port", "PROXY", "127.0.0.1:PORT", false},
        {"another_port_not_bypassed", "PROXY", "127.0.0.1:1", true},
        {"local_means_names_without_a_dot", "PROXY", "<local>", true},
        {"bypass_list_names_others", "PROXY", "10.*;*.example.org;<local>", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRouteServers servers;
        std::string server = c.ProxyServer;
        if (const auto at = server.find("PROXY"); at != std::string::npos) {
            server.replace(at, 5, Address(servers.Proxy));
        }
        std::string bypass = c.ProxyOverride;
        if (const auto at = bypass.find("PORT"); at != std::string::npos) {
            bypass.replace(at, 4, std::to_string(servers.Origin.Port()));
        }
        const ScopedInternetSettings settings{TInternetSettings(server, bypass)};
        THttpClient client;
        ExpectRoute(client, servers, c.ViaProxy);
    }
}

// The tunnel comes first, and the proxy's final answer to CONNECT decides it:
// interim (1xx) answers before it are passed over.
TEST(HttpClientWindowsProxy, AnHttpsRequestOpensATunnelFirst) {
    for (const std::vector<int>& interim : {std::vector<int>{}, std::vector<int>{100, 100}}) {
        SCOPED_TRACE(interim.size());
        TTestHttpServer proxy;
        TReply refusal = TReply::Text("no tunnels here", 403);
        refusal.Interim = interim;
        proxy.Reply(refusal);
        const ScopedInternetSettings settings(
            TInternetSettings("http=10.0.0.9:80;https=" + Address(proxy)));
        THttpClient client;
        int begins = 0;
        client.OnWorkBegin = [&](TWorkMode, std::int64_t) { ++begins; };
        TMemorySink sink;
        try {
            client.Get("https://sendara.test:8443/sendara/sendara.zip", sink);
            FAIL() << "the proxy refused the tunnel";
        } catch (const EHttpError& error) {
            EXPECT_EQ(error.Failure(), THttpFailure::Connect) << error.what();
            EXPECT_NE(std::string(error.what()).find("403"), std::string::npos) << error.what();
        }
        ASSERT_EQ(proxy.RequestCount(), 1u);
        EXPECT_EQ(proxy.Requests()[0].Raw,
                  "CONNECT sendara.test:8443 HTTP/1.1\r\nHost: sendara.test:8443\r\n\r\n");
        EXPECT_EQ(begins, 0);
        EXPECT_EQ(sink.Data(), "");
    }
}

// A stand-in proxy that asks for Basic credentials and takes the given ones.
TReply BasicProxy(const TRecordedRequest& request, const std::string& expected) {
    if (request.Field("Proxy-Authorization") == expected) {
        return TReply::Text("proxied");
    }
    TReply refusal = TReply::Text("<html>credentials, please</html>", 407);
    refusal.Reason = "Proxy Authentication Required";
    refusal.Headers = {{"Proxy-Authenticate", "Basic realm=\"colegio\""}};
    return refusal;
}

TEST(HttpClientWindowsProxy, BasicIsAnsweredWithExplicitCredentialsAndKeptForLaterRequests) {
    TTestHttpServer proxy;
    // "sendara:s3creto"
    const std::string expected = "Basic c2VuZGFyYTpzM2NyZXRv";
    proxy.OnRequest([&](const TRecordedRequest& r) { return BasicProxy(r, expected); });
    const ScopedInternetSettings settings{TInternetSettings(Address(proxy))};
    const ScopedProxyCredentials credentials(TProxyCredentials{"sendara", "", "s3creto"});
    THttpClient client;
    std::vector<std::int64_t> begins;
    client.OnWorkBegin = [&](TWorkMode, std::int64_t length) { begins.push_back(length); };
    TMemorySink first;
    client.Get("http://sendara.test/ficha2.php", first);
    TMemorySink second;
    client.Get("http://sendara.test/facturaDel.php", second);
    EXPECT_EQ(first.Data(), "proxied");
    EXPECT_EQ(second.Data(), "proxied");
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].Field("Proxy-Authorization"), std::nullopt);
    EXPECT_EQ(requests[1].Field("Proxy-Authorization"), expected);
    EXPECT_EQ(requests[1].Fields.back().first, "Proxy-Authorization");
    EXPECT_EQ(requests[2].Field("Proxy-Authorization"), expected);
    EXPECT_EQ(begins, (std::vector<std::int64_t>{7, 7})) << "no event for the proxy's refusal";
}

TEST(HttpClientWindowsProxy, AnUnanswerable407FailsAsAConnectionFailure) {
    struct TCase {
        const char* Name;
        std::optional<TProxyCredentials> Credentials;
        const char* Url;
    };
    const TCase cases[] = {
        {"basic_without_credentials", std::nullopt, "http://sendara.test/ficha2.php"},
        {"basic_refused", TProxyCredentials{"sendara", "", "otra"},
         "http://sendara.test/ficha2.php"},
        {"tunnel_basic_without_credentials", std::nullopt, "https://sendara.test/sendara.zip"},
        {"tunnel_basic_refused", TProxyCredentials{"sendara", "", "otra"},
         "https://sendara.test/sendara.zip"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestHttpServer proxy;
        proxy.OnRequest(
            [](const TRecordedRequest& r) { return BasicProxy(r, "Basic c2VuZGFyYTpzM2NyZXRv"); });
        const ScopedInternetSettings settings{TInternetSettings(Address(proxy))};
        UseProxyCredentials(c.Credentials);
        THttpClient client;
        TMemorySink sink;
        try {
            client.Get(c.Url, sink);
            ADD_FAILURE() << "the proxy took no credentials";
        } catch (const EHttpError& error) {
            EXPECT_EQ(error.Failure(), THttpFailure::Connect) << error.what();
        }
        UseProxyCredentials(std::nullopt);
        EXPECT_EQ(sink.Data(), "");
        EXPECT_EQ(proxy.RequestCount(), c.Credentials ? 2u : 1u);
    }
}

// An NTLM challenge (type 2 message) with the server's nonce and an empty
// target information list, base64.
std::string NtlmChallenge() {
    std::string message("NTLMSSP\0", 8);
    const auto dword = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            message.push_back(static_cast<char>(value >> (8 * i)));
        }
    };
    dword(2);
    dword(0);                                                 // target name: empty,
    dword(48);                                                // at the payload
    dword(0x00000001 | 0x00000200 | 0x00800000 | 0x00080000); // Unicode, NTLM, target info
    message += std::string("\x01\x23\x45\x67\x89\xab\xcd\xef", 8);
    message += std::string(8, '\0');
    dword(4 | (4 << 16));            // target information: 4 bytes,
    dword(48);                       // at the payload
    message += std::string(4, '\0'); // only the list's end
    static constexpr char Digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < message.size(); i += 3) {
        const std::uint32_t n =
            (static_cast<unsigned char>(message[i]) << 16) |
            (i + 1 < message.size() ? static_cast<unsigned char>(message[i + 1]) << 8 : 0) |
            (i + 2 < message.size() ? static_cast<unsigned char>(message[i + 2]) : 0);
        text += Digits[(n >> 18) & 63];
        text += Digits[(n >> 12) & 63];
        text += i + 1 < message.size() ? Digits[(n >> 6) & 63] : '=';
        text += i + 2 < message.size() ? Digits[n & 63] : '=';
    }
    return text;
}

// NTLM through SSPI with explicit credentials (Wine cannot use the logged-on
// user's): negotiate, challenge and authenticate on one connection, the
// request's own fields sent each time.
TEST(HttpClientWindowsProxy, NtlmRunsItsExchangeOnOneConnection) {
    TTestHttpServer proxy;
    proxy.OnRequest([](const TRecordedRequest& r) {
        const std::string answer = r.Field("Proxy-Authorization").value_or("");
        TReply refusal = TReply::Text("<html>who are you?</html>", 407);
        refusal.Reason = "Proxy Authentication Required";
        if (answer.starts_with("NTLM TlRMTVNTUAAB")) { // a type 1 message
            refusal.Headers = {{"Proxy-Authenticate", "NTLM " + NtlmChallenge()}};
            return refusal;
        }
        if (answer.starts_with("NTLM TlRMTVNTUAAD")) { // a type 3 message
            return TReply::Text("proxied");
        }
        refusal.Headers = {{"Proxy-Authenticate", "NTLM"},
                           {"Proxy-Authenticate", "Basic realm=\"x\""}};
        return refusal;
    });
    const ScopedInternetSettings settings{TInternetSettings(Address(proxy))};
    const ScopedProxyCredentials credentials(TProxyCredentials{"colegio", "SENDARA", "cualquiera"});
    THttpClient client;
    TMemorySink sink;
    client.Get("http://sendara.test/ficha2.php", sink);
    EXPECT_EQ(sink.Data(), "proxied");
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 3u);
    for (const TRecordedRequest& request : requests) {
        EXPECT_EQ(request.Connection, requests[0].Connection);
        EXPECT_EQ(request.RequestLine, "GET http://sendara.test/ficha2.php HTTP/1.1");
    }
    EXPECT_EQ(requests[0].Field("Proxy-Authorization"), std::nullopt);
}

// A configuration script named in the settings chooses the proxy for each
// request, through WinHTTP, which fetches the script itself.
TEST(HttpClientWindowsProxy, AConfigurationScriptChoosesTheProxy) {
    TTestHttpServer scripts;
    TTestHttpServer proxy;
    TTestHttpServer origin;
    proxy.Reply(TReply::Text("proxied"));
    origin.Reply(TReply::Text("direct"));
    TReply script = TReply::Text("function FindProxyForURL(url, host) {\n"
                                 "  if (shExpMatch(url, \"*/ficha2.php*\")) return \"DIRECT\";\n"
                                 "  return \"PROXY " +
                                 Address(proxy) + "\";\n}\n");
    script.Headers = {{"Content-Type", "application/x-ns-proxy-autoconfig"}};
    scripts.Reply(script);
    const ScopedInternetSettings settings{TInternetSettings("", "", scripts.Url("proxy.pac"))};
    THttpClient client;
    TMemorySink direct;
    client.Get(origin.Url("ficha2.php"), direct);
    TMemorySink proxied;
    client.Get("http://sendara.test/sendara.zip", proxied);
    EXPECT_EQ(direct.Data(), "direct");
    EXPECT_EQ(proxied.Data(), "proxied");
    ASSERT_EQ(proxy.RequestCount(), 1u);
    EXPECT_EQ(proxy.Requests()[0].RequestLine, "GET http://sendara.test/sendara.zip HTTP/1.1");
    EXPECT_GE(scripts.RequestCount(), 1u);
}

// The settings name a configuration script whose server takes the
// connection and never answers; the origin answers "direct".
class SilentScriptServer : public ::testing::Test {
protected:
    SilentScriptServer() {
        TReply script = TReply::Text("function FindProxyForURL(url, host) {\n"
                                     "  return \"PROXY 10.0.0.9:3128\";\n}\n");
        script.Stall = true;
        scripts_.Reply(script);
        origin_.Reply(TReply::Text("direct"));
    }
    // Whether the script was asked for within the time given.
    bool ScriptAsked(std::chrono::milliseconds within = {}) const {
        return scripts_.WaitForRequests(1, within);
    }

    TTestHttpServer scripts_;
    TTestHttpServer origin_;
    const ScopedInternetSettings settings_{TInternetSettings("", "", scripts_.Url("proxy.pac"))};
    THttpClient client_;
};

// The discovery waits for that server without end: the request goes direct
// once the lookup's limit has passed, the window is pumped meanwhile, and a
// later request to the same server does not wait again.
TEST_F(SilentScriptServer, TheRequestGoesDirectOnceTheLookupsLimitHasPassed) {
    int pumpsWhileLooking = 0;
    client_.Pump = [&] {
        if (ScriptAsked() && origin_.RequestCount() == 0) {
            ++pumpsWhileLooking;
        }
    };
    const auto started = std::chrono::steady_clock::now();
    TMemorySink first;
    client_.Get(origin_.Url("ficha2.php"), first);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(first.Data(), "direct");
    EXPECT_TRUE(ScriptAsked()) << "the lookup asked for the script";
    EXPECT_GT(pumpsWhileLooking, 0) << "the window was pumped during the lookup";
    EXPECT_LT(took, ProxyLookupLimit + std::chrono::seconds(10)) << "the lookup had no limit";
    TMemorySink second;
    client_.Get(origin_.Url("ficha2.php"), second);
    EXPECT_EQ(second.Data(), "direct");
    EXPECT_EQ(origin_.RequestCount(), 2u);
}

// Closing the window (Abort, from another thread here, as from the window's
// while the worker waits) ends a request that waits for the discovery at
// once, before it could go direct.
TEST_F(SilentScriptServer, AbortDuringTheLookupEndsTheRequestAtOnce) {
    std::chrono::steady_clock::time_point aborted;
    std::thread closer([&] {
        ScriptAsked(std::chrono::seconds(30));
        aborted = std::chrono::steady_clock::now();
        client_.Abort();
    });
    TMemorySink sink;
    EXPECT_THROW(client_.Get(origin_.Url("ficha2.php"), sink), EHttpAborted);
    const auto ended = std::chrono::steady_clock::now();
    closer.join();
    EXPECT_LT(ended - aborted, ProxyLookupLimit) << "the abort waited for the lookup";
    EXPECT_EQ(origin_.RequestCount(), 0u);
}

// A proxy that closes the connection after its 407 gets the answer on a new
// one, for http and for a tunnel alike.
TEST(HttpClientWindowsProxy, BasicIsAnsweredOnANewConnectionWhenTheProxyClosed) {
    for (const char* url : {"http://sendara.test/ficha2.php", "https://sendara.test/x"}) {
        SCOPED_TRACE(url);
        TTestHttpServer proxy;
        proxy.OnRequest([](const TRecordedRequest& r) {
            TReply reply = BasicProxy(r, "Basic c2VuZGFyYTpzM2NyZXRv");
            if (reply.Status == 407) {
                reply.Headers.emplace_back("Connection", "close");
                reply.Ending = testhttp::TEnding::Close;
            } else if (r.RequestLine.starts_with("CONNECT")) {
                reply = TReply::Text("no tunnels to there", 403);
            }
            return reply;
        });
        const ScopedInternetSettings settings{TInternetSettings(Address(proxy))};
        const ScopedProxyCredentials credentials(TProxyCredentials{"sendara", "", "s3creto"});
        THttpClient client;
        TMemorySink sink;
        try {
            client.Get(url, sink);
            EXPECT_EQ(sink.Data(), "proxied");
        } catch (const EHttpError& error) {
            EXPECT_TRUE(std::string(url).starts_with("https")) << error.what();
            EXPECT_NE(std::string(error.what()).find("403"), std::string::npos) << error.what();
        }
        const auto requests = proxy.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_NE(requests[0].Connection, requests[1].Connection);
        EXPECT_EQ(requests[1].Field("Proxy-Authorization"), "Basic c2VuZGFyYTpzM2NyZXRv");
    }
}

} // namespace
