// A transfer from which nothing comes any more ends, as a broken connection
// does, once the stall limit passes; a slow transfer that keeps coming does not.

#include "service/HttpClient.h"
#include "tests/common/TestHttpServer.h"

#include <gtest/gtest.h>

using testhttp::TEnding;
using testhttp::TReply;

namespace {

using namespace std::chrono_literals;

TEST(HttpClientStall, TheLimitIsThirtySeconds) {
    EXPECT_EQ(THttpClient::DefaultStallLimit, 30s);
    EXPECT_EQ(THttpClient().StallLimit, 30s);
}

TEST(HttpClientStall, NoByteForTheLimitFailsAsABrokenTransfer) {
    struct TCase {
        const char* Name;
        bool BeforeTheHead;
    };
    for (const TCase c : {TCase{"before_the_head", true}, TCase{"in_the_body", false}}) {
        SCOPED_TRACE(c.Name);
        testhttp::TTestHttpServer server;
        TReply reply = TReply::Text(std::string(100'000, 's'));
        if (c.BeforeTheHead) {
            reply.Stall = true;
        } else {
            reply.CutAfter = 40'000;
            reply.Ending = TEnding::KeepOpen;
        }
        server.Reply(reply);
        THttpClient client;
        client.StallLimit = 200ms;
        int pumps = 0;
        client.Pump = [&] { ++pumps; };
        bool ended = false;
        client.OnWorkEnd = [&](TWorkMode) { ended = true; };
        TMemorySink sink;
        try {
            client.Get(server.Url("sendara.zip"), sink);
            FAIL() << "a stalled transfer must fail";
        } catch (const EHttpError& error) {
            EXPECT_EQ(error.Failure(), THttpFailure::Transfer) << error.what();
        }
        EXPECT_EQ(sink.Data().size(), c.BeforeTheHead ? 0u : 40'000u);
        EXPECT_EQ(ended, !c.BeforeTheHead) << "the body's end event comes as after a break";
        EXPECT_GT(pumps, 0) << "the window stays live while it waits";

        // The client goes on with the next request on a new connection.
        server.Reply(TReply::Text("next"));
        server.ReleaseStalled();
        TMemorySink next;
        client.Get(server.Url("ficha2.php"), next);
        EXPECT_EQ(next.Data(), "next");
    }
}

} // namespace
