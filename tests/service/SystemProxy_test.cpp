// Reading the proxy list and the bypass list as Windows keeps them.

#include "service/HttpUrl.h"
#include "service/SystemProxy.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemProxy, TheProxyListNamesAProxyForEachScheme) {
    struct TCase {
        const char* List;
        bool Secure;
        std::optional<TProxyServer> Expected;
    };
    const TCase cases[] = {
        {"", false, std::nullopt},
        {"proxy.colegio:3128", false, TProxyServer{"proxy.colegio", 3128}},
        {"proxy.colegio:3128", true, TProxyServer{"proxy.colegio", 3128}},
        {"proxy.colegio", false, TProxyServer{"proxy.colegio", 80}},
        {"http://proxy.colegio:8080/", true, TProxyServer{"proxy.colegio", 8080}},
        {"http=a:1;https=b:2", false, TProxyServer{"a", 1}},
        {"http=a:1;https=b:2", true, TProxyServer{"b", 2}},
        {"HTTPS=b:2 http=a:1", true, TProxyServer{"b", 2}},
        {"ftp=f:21;socks=s:1080", false, std::nullopt},
        {"https=b:2", false, std::nullopt},
        {"ftp=f:21;general:8080", true, TProxyServer{"general", 8080}},
        {"https=b:2;general:8080", true, TProxyServer{"b", 2}},
        {"[::1]:3128", false, TProxyServer{"::1", 3128}},
        {"bad:port;good:81", false, TProxyServer{"good", 81}},
        {"p:0", false, std::nullopt},
        {"p:65536", false, std::nullopt},
        {" ; ;", false, std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.List) + (c.Secure ? " https" : " http"));
        EXPECT_EQ(ProxyFromList(c.List, c.Secure), c.Expected);
    }
}

TEST(SystemProxy, TheBypassListSendsMatchingHostsDirect) {
    struct TCase {
        const char* List;
        const char* Url;
        bool Bypassed;
    };
    const TCase cases[] = {
        {"", "http://sendara.example/", false},
        {"sendara.example", "http://sendara.example/", true},
        {"SENDARA.example", "http://sendara.EXAMPLE/x", true},
        {"sendara.example", "http://www.sendara.example/", false},
        {"*.sendara.example", "http://www.sendara.example/", true},
        {"*.sendara.example", "http://sendara.example/", false},
        {"192.168.*", "http://192.168.1.20:8080/", true},
        {"192.168.*", "http://192.169.1.20/", false},
        {"a.test;b.test", "http://b.test/", true},
        {"a.test, b.test", "http://b.test/", true},
        {"a.test\tb.test", "http://b.test/", true},
        {"<local>", "http://servidor/", true},
        {"<local>", "http://servidor.colegio/", false},
        {"<local>", "http://10.0.0.1/", false},
        {"sendara.example:8080", "http://sendara.example:8080/", true},
        {"sendara.example:8080", "http://sendara.example/", false},
        {"https://sendara.example", "https://sendara.example/", true},
        {"https://sendara.example", "http://sendara.example/", false},
        {"*", "https://any.where/", true},
        {"s*a.ex*le", "http://sendara.example/", true},
        {"[::1]:8080", "http://[::1]:8080/", true},
        {"::1", "http://[::1]/", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.List) + " " + c.Url);
        EXPECT_EQ(ProxyBypassed(c.List, ParseHttpUrl(c.Url)), c.Bypassed);
    }
}

} // namespace
