// Which cookies the client keeps and returns (RFC 6265): host, path, Secure,
// replacement and deletion; and how a URL splits into what the client sends.

#include "service/HttpCookieJar.h"
#include "service/HttpErrors.h"

#include <gtest/gtest.h>

namespace {

// One row of the cookie table. SetCookies holds raw Set-Cookie values; an empty Expected means
// that no cookie is returned.
struct TCookieCase {
    const char* Name;
    const char* SetOn; // the URL whose response sets the cookies
    std::vector<const char*> SetCookies;
    const char* AskedFor; // the later request's URL
    const char* Expected; // its "Cookie" value
};

void PrintTo(const TCookieCase& c, std::ostream* out) {
    *out << c.Name;
}

class HttpCookieJarCases : public ::testing::TestWithParam<TCookieCase> {};

TEST_P(HttpCookieJarCases, ReturnsWhatMatches) {
    const TCookieCase& c = GetParam();
    THttpCookieJar jar;
    // List order matters: a later value with the same name, host and path replaces the earlier
    // one, so the last one decides.
    for (const char* setCookie : c.SetCookies) {
        jar.Store(ParseHttpUrl(c.SetOn), setCookie);
    }
    EXPECT_EQ(jar.Header(ParseHttpUrl(c.AskedFor)), c.Expected);
}

// Without Path a cookie gets the folder of the setting URL: /sendara/ficha2.php gives /sendara,
// which matches /sendara/facturaDel.php but not /sendara.zip. Without Domain it stays with the
// exact host; the port plays no part. In the Max-Age case a=1 and b=2 are held, then a=x with
// Max-Age=0 removes a, whatever its value. Names become test names, so they must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cookies, HttpCookieJarCases,
    ::testing::Values(
        TCookieCase{"DefaultPathIsTheFolder",
                    "http://h/sendara/ficha2.php",
                    {"a=1"},
                    "http://h/sendara/facturaDel.php",
                    "a=1"},
        TCookieCase{"DefaultPathLeavesOtherFolders",
                    "http://h/sendara/ficha2.php",
                    {"a=1"},
                    "http://h/sendara.zip",
                    ""},
        TCookieCase{
            "PathMatchesOnSegments", "http://h/", {"a=1; Path=/send"}, "http://h/sendara/x", ""},
        TCookieCase{"LongerPathFirst",
                    "http://h/",
                    {"a=1; Path=/", "b=2; Path=/s"},
                    "http://h/s/x",
                    "b=2; a=1"},
        TCookieCase{"OtherHostGetsNothing", "http://h/", {"a=1"}, "http://g/", ""},
        TCookieCase{"OtherPortStillMatches", "http://h:81/", {"a=1"}, "http://h:82/", "a=1"},
        TCookieCase{"HostOnlyLeavesSubdomains",
                    "http://example.org/",
                    {"a=1"},
                    "http://www.example.org/",
                    ""},
        TCookieCase{"DomainReachesSubdomains",
                    "http://example.org/",
                    {"a=1; Domain=.Example.org"},
                    "http://www.example.org/",
                    "a=1"},
        TCookieCase{"ForeignDomainRefused",
                    "http://example.org/",
                    {"a=1; Domain=evil.org"},
                    "http://evil.org/",
                    ""},
        TCookieCase{
            "SecureOnlyOverHttps", "https://h/", {"a=1; Secure", "b=2"}, "http://h/", "b=2"},
        TCookieCase{"SecureOverHttps", "https://h/", {"a=1; Secure"}, "https://h/", "a=1"},
        TCookieCase{"SameNameReplaced", "http://h/", {"a=1", "a=2"}, "http://h/", "a=2"},
        TCookieCase{
            "MaxAgeZeroDeletes", "http://h/", {"a=1", "b=2", "a=x; Max-Age=0"}, "http://h/", "b=2"},
        TCookieCase{"NamelessIgnored", "http://h/", {"=1", "novalue"}, "http://h/", ""},
        TCookieCase{"BlanksTrimmed", "http://h/", {"  a = 1 ; Path = / "}, "http://h/x", "a=1"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The expected parts of one URL. Host is the bare name, HostField what the "Host" header carries:
// for [::1]:9 these are ::1 and [::1]:9.
struct TUrlCase {
    const char* Url;
    bool Secure;
    const char* Host;
    std::uint16_t Port;
    const char* HostField;
    const char* Target;
};

class HttpUrlCases : public ::testing::TestWithParam<TUrlCase> {};

TEST_P(HttpUrlCases, Splits) {
    const TUrlCase& c = GetParam();
    // RequestLineForm comes first and replaces a byte such as \xE9 by a question mark, so
    // ParseHttpUrl sees the text that goes out.
    const THttpUrl url = ParseHttpUrl(RequestLineForm(c.Url));
    EXPECT_EQ(url.Secure, c.Secure);
    EXPECT_EQ(url.Host, c.Host);
    EXPECT_EQ(url.Port, c.Port);
    EXPECT_EQ(url.HostField, c.HostField);
    EXPECT_EQ(url.Target, c.Target);
}

// HostField names the port only when it differs from the scheme's default: 80 is left out for http
// but kept for https. A missing path becomes a slash, also before a query, so h?q=1 asks for
// /?q=1, and a fragment is dropped.
INSTANTIATE_TEST_SUITE_P(
    Urls, HttpUrlCases,
    ::testing::Values(TUrlCase{"http://h/a?b", false, "h", 80, "h", "/a?b"},
                      TUrlCase{"http://h:80/", false, "h", 80, "h", "/"},
                      TUrlCase{"http://h:8080", false, "h", 8080, "h:8080", "/"},
                      TUrlCase{"HTTPS://h/x#frag", true, "h", 443, "h", "/x"},
                      TUrlCase{"https://h:80/", true, "h", 80, "h:80", "/"},
                      TUrlCase{"http://h?q=1", false, "h", 80, "h", "/?q=1"},
                      TUrlCase{"http://[::1]:9/p", false, "::1", 9, "[::1]:9", "/p"},
                      TUrlCase{"http://h/caf\xE9", false, "h", 80, "h", "/caf?"}));

TEST(HttpUrl, WhatIsNoHttpUrlFailsAsSetup) {
    // Wrong scheme, no scheme, no host, a port that is 0, above 65535 or not a number, user
    // information, and a bracket left open.
    for (const char* url : {"ftp://h/", "h/x", "http:///x", "http://h:0/", "http://h:99999/",
                            "http://h:x/", "http://u@h/", "http://[::1/"}) {
        try {
            ParseHttpUrl(url);
            ADD_FAILURE() << url << " was taken";
        } catch (const EHttpError& error) {
            EXPECT_EQ(error.Failure(), THttpFailure::Setup) << url;
        }
    }
}

} // namespace
