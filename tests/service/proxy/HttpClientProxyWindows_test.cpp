// The Windows client through the proxy of the user's Internet settings, as the
// settings dialog stores them in the registry: the request in absolute form
// with the same fields in the same order, a CONNECT tunnel for https, the
// bypass list, and the answers to a proxy's 407.

#include "service/HttpClient.h"
#include "service/ProxyAuthentication.h"
#include "tests/common/TestHttpServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using testhttp::TRecordedRequest;
using testhttp::TReply;
using testhttp::TTestHttpServer;

namespace {

constexpr const wchar_t* SettingsKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

struct TInternetSettings {
    explicit TInternetSettings(std::string proxyServer = {}, std::string proxyOverride = {},
                               std::string autoConfigUrl = {})
        : ProxyServer(std::move(proxyServer)), ProxyOverride(std::move(proxyOverride)),
          AutoConfigUrl(std::move(autoConfigUrl)) {}
    std::string ProxyServer; // empty: no manual proxy
    std::string ProxyOverride;
    std::string AutoConfigUrl; // empty: no configuration script
};

// The user's proxy settings for one test, written as the Internet settings
// dialog writes them: the values ProxyEnable, ProxyServer and ProxyOverride,
// and the same in the binary DefaultConnectionSettings that WinHTTP reads.
// Everything is put back as it was afterwards.
class ScopedInternetSettings {
public:
    explicit ScopedInternetSettings(const TInternetSettings& settings) {
        Save(SettingsKey, L"ProxyEnable");
        Save(SettingsKey, L"ProxyServer");
        Save(SettingsKey, L"ProxyOverride");
        Save(SettingsKey, L"AutoConfigURL");
        Save(Connections(), L"DefaultConnectionSettings");
        SetDword(SettingsKey, L"ProxyEnable", settings.ProxyServer.empty() ? 0 : 1);
        SetText(SettingsKey, L"ProxyServer", settings.ProxyServer);
        SetText(SettingsKey, L"ProxyOverride", settings.ProxyOverride);
        if (settings.AutoConfigUrl.empty()) {
            Delete(SettingsKey, L"AutoConfigURL");
        } else {
            SetText(SettingsKey, L"AutoConfigURL", settings.AutoConfigUrl);
        }
        SetBinary(Connections(), L"DefaultConnectionSettings", ConnectionSettings(settings));
    }
    ~ScopedInternetSettings() {
        for (const TSaved& saved : saved_) {
            if (saved.Present) {
                Write(saved.Key, saved.Name, saved.Type, saved.Data);
            } else {
                Delete(saved.Key, saved.Name);
            }
        }
    }
    ScopedInternetSettings(const ScopedInternetSettings&) = delete;
    ScopedInternetSettings& operator=(const ScopedInternetSettings&) = delete;

private:
    struct TSaved {
        std::wstring Key;
        std::wstring Name;
        bool Present = false;
        DWORD Type = 0;
        std::vector<BYTE> Data;
    };

    static std::wstring Connections() { return std::wstring(SettingsKey) + L"\\Connections"; }

    // The layout of DefaultConnectionSettings: a version, a change counter,
    // the flags (1 direct, 2 manual proxy, 4 script, 8 automatic detection),
    // then the proxy list, the bypass list and the script's URL, each as a
    // length and its bytes, then reserved room.
    static std::vector<BYTE> ConnectionSettings(const TInternetSettings& settings) {
        std::vector<BYTE> data;
        const auto dword = [&](DWORD value) {
            for (int i = 0; i < 4; ++i) {
                data.push_back(static_cast<BYTE>(value >> (8 * i)));
            }
        };
        const auto text = [&](const std::string& value) {
            dword(static_cast<DWORD>(value.size()));
            data.insert(data.end(), value.begin(), value.end());
        };
        DWORD flags = 1;
        if (!settings.ProxyServer.empty()) {
            flags |= 2;
        }
        if (!settings.AutoConfigUrl.empty()) {
            flags |= 4;
        }
        dword(0x46);
        dword(1);
        dword(flags);
        text(settings.ProxyServer);
        text(settings.ProxyOverride);
        text(settings.AutoConfigUrl);
        data.resize(data.size() + 32, 0);
        return data;
    }

    void Save(const std::wstring& key, const wchar_t* name) {
        TSaved saved;
        saved.Key = key;
        saved.Name = name;
        DWORD size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND,
                         &saved.Type, nullptr, &size) == ERROR_SUCCESS) {
            saved.Data.resize(size);
            saved.Present =
                RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND,
                             &saved.Type, saved.Data.data(), &size) == ERROR_SUCCESS;
            saved.Data.resize(size);
        }
        saved_.push_back(std::move(saved));
    }
    static void Write(const std::wstring& key, const std::wstring& name, DWORD type,
                      const std::vector<BYTE>& data) {
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                  nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(handle, name.c_str(), 0, type, data.data(),
                                 static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(handle);
    }
    static void Delete(const std::wstring& key, const std::wstring& name) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str());
    }
    static void SetDword(const std::wstring& key, const wchar_t* name, DWORD value) {
        std::vector<BYTE> data(4);
        std::memcpy(data.data(), &value, 4);
        Write(key, name, REG_DWORD, data);
    }
    static void SetText(const std::wstring& key, const wchar_t* name, const std::string& value) {
        const std::wstring wide(value.begin(), value.end());
        std::vector<BYTE> data((wide.size() + 1) * sizeof(wchar_t));
        std::memcpy(data.data(), wide.c_str(), data.size());
        Write(key, name, REG_SZ, data);
    }
    static void SetBinary(const std::wstring& key, const wchar_t* name,
                          const std::vector<BYTE>& data) {
        Write(key, name, REG_BINARY, data);
    }

    std::vector<TSaved> saved_;
};

// Explicit proxy credentials for one test.
class ScopedProxyCredentials {
public:
    explicit ScopedProxyCredentials(TProxyCredentials credentials) {
        UseProxyCredentials(std::move(credentials));
    }
    ~ScopedProxyCredentials() { UseProxyCredentials(std::nullopt); }
    ScopedProxyCredentials(const ScopedProxyCredentials&) = delete;
    ScopedProxyCredentials& operator=(const ScopedProxyCredentials&) = delete;
};

std::string Address(const TTestHttpServer& server) {
    return "127.0.0.1:" + std::to_string(server.Port());
}

std::string AfterHostLine(const std::string& raw) {
    const auto host = raw.find("\r\nHost: ");
    return raw.substr(raw.find("\r\n", host + 2) + 2);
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
        const ScopedInternetSettings settings(TInternetSettings(Address(proxy)));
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
        TTestHttpServer origin;
        TTestHttpServer proxy;
        origin.Reply(TReply::Text("direct"));
        proxy.Reply(TReply::Text("proxied"));
        std::string server = c.ProxyServer;
        if (const auto at = server.find("PROXY"); at != std::string::npos) {
            server.replace(at, 5, Address(proxy));
        }
        std::string bypass = c.ProxyOverride;
        if (const auto at = bypass.find("PORT"); at != std::string::npos) {
            bypass.replace(at, 4, std::to_string(origin.Port()));
        }
        const ScopedInternetSettings settings(TInternetSettings(server, bypass));
        THttpClient client;
        TMemorySink sink;
        client.Get(origin.Url("ficha2.php"), sink);
        EXPECT_EQ(sink.Data(), c.ViaProxy ? "proxied" : "direct");
        if (c.ViaProxy) {
            ASSERT_EQ(proxy.RequestCount(), 1u);
            EXPECT_EQ(proxy.Requests()[0].RequestLine,
                      "GET " + origin.Url("ficha2.php") + " HTTP/1.1");
        }
    }
}

TEST(HttpClientWindowsProxy, AnHttpsRequestOpensATunnelFirst) {
    TTestHttpServer proxy;
    proxy.Reply(TReply::Text("no tunnels here", 403));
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
    }
    ASSERT_EQ(proxy.RequestCount(), 1u);
    EXPECT_EQ(proxy.Requests()[0].Raw,
              "CONNECT sendara.test:8443 HTTP/1.1\r\nHost: sendara.test:8443\r\n\r\n");
    EXPECT_EQ(begins, 0);
    EXPECT_EQ(sink.Data(), "");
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
    const ScopedInternetSettings settings(TInternetSettings(Address(proxy)));
    const ScopedProxyCredentials credentials({"sendara", "", "s3creto"});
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
        const ScopedInternetSettings settings(TInternetSettings(Address(proxy)));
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

} // namespace
