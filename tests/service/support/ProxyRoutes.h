#pragma once

// What the Linux and the Windows proxy tests check alike: which way a request
// went (to a stand-in proxy in absolute form, or straight to the origin), and
// what a request that a real squid passed on, or stopped, left behind.

#include "service/HttpClient.h"
#include "tests/common/TestHttpServer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The part of a raw request head after its "Host" line.
inline std::string AfterHostLine(const std::string& raw) {
    const auto host = raw.find("\r\nHost: ");
    return raw.substr(raw.find("\r\n", host + 2) + 2);
}

// An origin that answers "direct" and a stand-in proxy that answers "proxied".
struct TRouteServers {
    TRouteServers() {
        Origin.Reply(testhttp::TReply::Text("direct"));
        Proxy.Reply(testhttp::TReply::Text("proxied"));
    }
    testhttp::TTestHttpServer Origin;
    testhttp::TTestHttpServer Proxy;
};

// Gets the origin's ficha2.php with client and checks which way it went.
inline void ExpectRoute(THttpClient& client, const TRouteServers& servers, bool viaProxy) {
    TMemorySink sink;
    const std::string url = servers.Origin.Url("ficha2.php");
    client.Get(url, sink);
    EXPECT_EQ(sink.Data(), viaProxy ? "proxied" : "direct");
    EXPECT_EQ(servers.Proxy.RequestCount(), viaProxy ? 1u : 0u);
    EXPECT_EQ(servers.Origin.RequestCount(), viaProxy ? 0u : 1u);
    if (viaProxy && servers.Proxy.RequestCount() == 1) {
        EXPECT_EQ(servers.Proxy.Requests()[0].RequestLine, "GET " + url + " HTTP/1.1");
    }
}

// The URL of the origin's package by a name that only squid resolves.
inline std::string ThroughSquidUrl(const testhttp::TTestHttpServer& origin) {
    return "http://sendara.test:" + std::to_string(origin.Port()) + "/sendara.zip";
}

// A request for ThroughSquidUrl that squid passed on: the whole body arrived,
// the origin saw one request in origin form with its own Host, and the
// progress began once (never for the proxy's requests for credentials).
// squidLog: what squid logged, for a failure message.
inline void ExpectPassedOnBySquid(const testhttp::TTestHttpServer& origin, const std::string& body,
                                  const std::string& received,
                                  const std::vector<std::int64_t>& begins,
                                  const std::string& squidLog = {}) {
    EXPECT_TRUE(received == body);
    ASSERT_EQ(origin.RequestCount(), 1u) << squidLog;
    EXPECT_EQ(origin.Requests()[0].RequestLine, "GET /sendara.zip HTTP/1.1");
    EXPECT_EQ(origin.Requests()[0].Field("Host"), "sendara.test:" + std::to_string(origin.Port()));
    EXPECT_EQ(begins, std::vector<std::int64_t>{static_cast<std::int64_t>(body.size())})
        << "no event for the proxy's requests for credentials";
}

// A request that squid refused: nothing of its page reached the destination,
// and the origin saw nothing.
inline void ExpectStoppedBySquid(const testhttp::TTestHttpServer& origin,
                                 const std::string& received) {
    EXPECT_EQ(received, "") << "nothing of the proxy's page reaches the destination";
    EXPECT_EQ(origin.RequestCount(), 0u);
}
