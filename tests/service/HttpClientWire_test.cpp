// What the client puts on the wire: the request line and exactly the
// program's own header fields ("Host" first, then Accept and User-Agent, and
// Cache-Control and Pragma once asked for), cookies and connection reuse.

#include "service/HttpClient.h"
#include "service/QueryEncoding.h"
#include "support/ClientProbes.h"
#include "support/SelfSignedTlsServer.h"
#include "tests/common/TestHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using testhttp::TRecordedRequest;
using testhttp::TReply;
using testhttp::TTestHttpServer;

namespace {

constexpr const char* Accept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
constexpr const char* UserAgent = "Mozilla/3.0 (compatible; Indy Library)";

// The map keeps the first of any repeated name and sorts the rest, so duplicates and order are
// lost here. Tests that need them also compare the number of fields or look at Fields.front().
// Names keep their case: "Cache-control" and "Cache-Control" would be different keys.
std::map<std::string, std::string> FieldSet(const TRecordedRequest& request) {
    return {request.Fields.begin(), request.Fields.end()};
}

std::string HostOf(const TTestHttpServer& server) {
    return "127.0.0.1:" + std::to_string(server.Port());
}

// googletest builds a new fixture for each test, so cookies, open connections and sink contents do
// not pass from one test to the next. Members are destroyed in reverse order, so the client goes
// before the server it may still be connected to; keep server_ declared first.
class HttpClientWire : public ::testing::Test {
protected:
    TTestHttpServer server_;
    THttpClient client_;
    TMemorySink sink_;
};

TEST_F(HttpClientWire, SignInRequestCarriesOnlyHostAcceptAndUserAgent) {
    server_.Reply(TReply::Text("1*"));
    const std::array<TQueryParam, 3> params{{
        {"id", "abc123"_ansi, TAccentTable::NotApplied},
        {"clave", "k3y9"_ansi, TAccentTable::NotApplied},
        {"persona", "Jos\xE9 Mu\xF1oz"_ansi, TAccentTable::Applied},
    }};
    client_.Get(BuildQueryUrl(server_.Url("sendara/"), "ficha2.php", params), sink_);

    ASSERT_EQ(server_.RequestCount(), 1u);
    const TRecordedRequest request = server_.Requests()[0];
    EXPECT_EQ(request.RequestLine, "GET /sendara/ficha2.php?id=abc123&clave=k3y9"
                                   "&persona=Jos%C3%a9%20Mu%C3%B1oz HTTP/1.1");
    ASSERT_FALSE(request.Fields.empty());
    EXPECT_EQ(request.Fields.front().first, "Host");
    const std::map<std::string, std::string> expected{
        {"Host", HostOf(server_)}, {"Accept", Accept}, {"User-Agent", UserAgent}};
    EXPECT_EQ(FieldSet(request), expected);
    EXPECT_EQ(request.Fields.size(), expected.size()) << request.Raw;
    EXPECT_TRUE(request.Raw.ends_with("\r\n\r\n"));
}

TEST_F(HttpClientWire, NoCacheValuesAddCacheControlAndPragmaForEveryLaterRequest) {
    client_.Get(server_.Url("before"), sink_);
    // Request holds settings of the client, not of one call: set once here, they go out with both
    // Gets that follow. The request made before must show neither.
    client_.Request.Pragma = "no-cache";
    client_.Request.CacheControl = "no-cache";
    client_.Get(server_.Url("sendara.zip"), sink_);
    client_.Get(server_.Url("facturaDel.php?factura=1"), sink_);

    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[0].Field("Pragma"));
    EXPECT_FALSE(requests[0].Field("Cache-control"));
    const std::map<std::string, std::string> expected{{"Host", HostOf(server_)},
                                                      {"Cache-control", "no-cache"},
                                                      {"Pragma", "no-cache"},
                                                      {"Accept", Accept},
                                                      {"User-Agent", UserAgent}};
    for (std::size_t i = 1; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].Fields.front().first, "Host");
        EXPECT_EQ(FieldSet(requests[i]), expected);
        EXPECT_EQ(requests[i].Fields.size(), expected.size()) << requests[i].Raw;
    }
    EXPECT_EQ(requests[1].RequestLine, "GET /sendara.zip HTTP/1.1");
}

TEST_F(HttpClientWire, CookieSetByOneResponseReturnsOnMatchingPathsOnly) {
    TReply setsCookies = TReply::Text("ok");
    // Both cookies match /sendara/facturaDel.php. For /sendara.zip only Path=/ does: /sendara is a
    // prefix of it, but the next character is a dot and not a slash.
    setsCookies.Headers = {{"Set-Cookie", "session=s1; Path=/"},
                           {"Set-Cookie", "scripts=s2; Path=/sendara"}};
    server_.Replies({setsCookies, TReply::Text("ok")});

    client_.Get(server_.Url("sendara/ficha2.php"), sink_);
    client_.Get(server_.Url("sendara/facturaDel.php"), sink_);
    client_.Get(server_.Url("sendara.zip"), sink_);

    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[0].Field("Cookie"));
    // Each cookie is searched for separately, so their order is left open here.
    const std::string both = requests[1].Field("Cookie").value_or("");
    EXPECT_NE(both.find("session=s1"), std::string::npos) << both;
    EXPECT_NE(both.find("scripts=s2"), std::string::npos) << both;
    EXPECT_NE(both.find("; "), std::string::npos) << both;
    EXPECT_EQ(requests[2].Field("Cookie"), "session=s1");
}

TEST_F(HttpClientWire, CookiesBelongToTheClientNotToTheProcess) {
    TReply setsCookie = TReply::Text("ok");
    setsCookie.Headers = {{"Set-Cookie", "session=s1; Path=/"}};
    server_.Replies({setsCookie, TReply::Text("ok")});
    client_.Get(server_.Url("a"), sink_);

    THttpClient another;
    // Path=/ on the same host matches /b, so a jar shared between clients would send session=s1
    // here.
    another.Get(server_.Url("b"), sink_);
    EXPECT_FALSE(server_.Requests()[1].Field("Cookie"));
}

TEST_F(HttpClientWire, ConnectionIsReusedUntilTheServerCloses) {
    TReply closing = TReply::Text("bye");
    closing.Headers = {{"Connection", "close"}};
    // Request c still arrives on the first connection, because the close comes with its reply; d
    // then needs a new one.
    closing.Ending = testhttp::TEnding::Close;
    server_.Replies({TReply::Text("1"), TReply::Text("2"), closing, TReply::Text("4")});
    for (const char* path : {"a", "b", "c", "d"}) {
        client_.Get(server_.Url(path), sink_);
    }
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[1].Connection, requests[0].Connection);
    EXPECT_EQ(requests[2].Connection, requests[0].Connection);
    EXPECT_NE(requests[3].Connection, requests[2].Connection);
    // The sink gathers the four bodies in turn, 1, 2, bye and 4, so nothing was lost or repeated
    // when the connection changed.
    EXPECT_EQ(sink_.Data(), "12bye4");
}

// A kept connection that the server ends just as the next request goes out
// (the close crossing the request on the wire): what the client does then.
struct TKeptConnectionEnd {
    const char* Name;
    std::vector<TReply> Replies; // from the second request on; the last repeats
    bool Fails;                  // the second Get fails with a broken transfer
    std::size_t Requests;        // that the server sees in all
};

TReply CutAfterOneByte() {
    TReply reply = TReply::Text("22");
    reply.CutAfter = 1;
    reply.Ending = testhttp::TEnding::Close;
    return reply;
}

TEST_F(HttpClientWire, AKeptConnectionEndedBeforeTheResponseIsReplacedOnce) {
    using testhttp::TEnding;
    const TKeptConnectionEnd cases[] = {
        {"closed", {TReply::Hangup(TEnding::Close), TReply::Text("2")}, false, 3},
        {"reset", {TReply::Hangup(TEnding::Reset), TReply::Text("2")}, false, 3},
        // The new connection ends too: no third try.
        {"closed twice", {TReply::Hangup(TEnding::Close)}, true, 3},
        // Part of the response came: the request is not sent again.
        {"cut in the body", {CutAfterOneByte(), TReply::Text("2")}, true, 2},
    };
    for (const TKeptConnectionEnd& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestHttpServer server;
        THttpClient client;
        TMemorySink sink;
        std::vector<TReply> replies{TReply::Text("1")};
        replies.insert(replies.end(), c.Replies.begin(), c.Replies.end());
        server.Replies(replies);
        client.Get(server.Url("a"), sink);
        try {
            client.Get(server.Url("b"), sink);
            EXPECT_FALSE(c.Fails);
            EXPECT_EQ(sink.Data(), "12");
        } catch (const EHttpError& error) {
            EXPECT_TRUE(c.Fails) << error.what();
            EXPECT_EQ(error.Failure(), THttpFailure::Transfer) << error.what();
        }
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), c.Requests);
        EXPECT_EQ(requests[1].Connection, requests[0].Connection) << "the kept connection";
        if (c.Requests == 3) {
            EXPECT_NE(requests[2].Connection, requests[1].Connection);
            EXPECT_EQ(requests[2].Raw, requests[1].Raw) << "the same request again";
        }
    }
}

TEST_F(HttpClientWire, FieldsGoOutInTheSameOrderOnEveryPlatform) {
    TReply setsCookie = TReply::Text("ok");
    setsCookie.Headers = {{"Set-Cookie", "session=s1; Path=/"}};
    server_.Replies({setsCookie, TReply::Text("ok")});
    client_.Get(server_.Url("a"), sink_);
    client_.Request.Pragma = "no-cache";
    client_.Request.CacheControl = "no-cache";
    client_.Get(server_.Url("b"), sink_);

    const TRecordedRequest request = server_.Requests()[1];
    // The request is compared byte for byte. Cookie stands between User-Agent and Accept, and the
    // two no-cache fields come last; a field added to the client needs its place here.
    EXPECT_EQ(request.Raw, "GET /b HTTP/1.1\r\n"
                           "Host: " +
                               HostOf(server_) +
                               "\r\n"
                               "User-Agent: " +
                               UserAgent +
                               "\r\n"
                               "Cookie: session=s1\r\n"
                               "Accept: " +
                               Accept +
                               "\r\n"
                               "Cache-control: no-cache\r\n"
                               "Pragma: no-cache\r\n\r\n");
}

TEST_F(HttpClientWire, FragmentIsNotSentAndHighBytesGoOutAsQuestionMarks) {
    // The byte \xE9 becomes a question mark in front of .php, so the target holds two of them, and
    // the text from # on is dropped.
    client_.Get(server_.Url("caf\xE9.php?a=1&b=2#rest"), sink_);
    EXPECT_EQ(server_.Requests()[0].RequestLine, "GET /caf?.php?a=1&b=2 HTTP/1.1");
}

TEST_F(HttpClientWire, PathGoesOutAsBuiltWithoutDotSegmentRemoval) {
    client_.Get(server_.Url("sendara/../ficha2.php?x=./y"), sink_);
    EXPECT_EQ(server_.Requests()[0].RequestLine, "GET /sendara/../ficha2.php?x=./y HTTP/1.1");
}

TEST(HttpClientTls, CertificateNoAuthorityVouchesForIsRefused) {
    TSelfSignedTlsServer server;
    THttpClient client;
    TMemorySink sink;
    try {
        client.Get(server.Url(), sink);
        // Reached only if the certificate was accepted. FAIL returns from the test at once; an
        // exception of a type other than EHttpError is not caught here and fails the test too.
        FAIL() << "a self-signed certificate must not be accepted";
    } catch (const EHttpError& error) {
        EXPECT_EQ(error.Failure(), THttpFailure::Certificate) << error.what();
    }
    EXPECT_TRUE(sink.Data().empty());
}

} // namespace
