// Waiting for the network: connection failures, the connect limit, the pump
// that keeps the window alive, and aborting a request from it.

#include "service/HttpClient.h"
#include "support/ClientProbes.h"
#include "tests/common/LoopbackSockets.h"
#include "tests/common/TestHttpServer.h"

#include <gtest/gtest.h>

#include <stdexcept>

using testhttp::TReply;
using testhttp::TTestHttpServer;

namespace {

TReply Stalled(std::string body) {
    TReply reply = TReply::Text(std::move(body));
    // The server holds the reply back until ReleaseStalled is called, which lets a test act while
    // the client waits.
    reply.Stall = true;
    return reply;
}

std::string LoopbackUrl(std::uint16_t port) {
    return "http://127.0.0.1:" + std::to_string(port) + "/ficha2.php";
}

TEST(HttpClientWaiting, RefusedConnectionFails) {
    THttpClient client;
    TMemorySink sink;
    try {
        client.Get(LoopbackUrl(RefusingLoopbackPort()), sink);
        FAIL() << "a refused connection must fail";
    } catch (const EHttpError& error) {
        // A refusal is told apart from a connect limit that ran out, which is ConnectTimeout.
        EXPECT_EQ(error.Failure(), THttpFailure::Connect);
    }
}

TEST(HttpClientWaiting, ConnectThatNeverCompletesFailsAtTheLimitWhilePumping) {
    TUnansweredListener listener;
    THttpClient client(std::chrono::milliseconds(400));
    int pumps = 0;
    client.Pump = [&] { ++pumps; };
    TMemorySink sink;
    try {
        client.Get(LoopbackUrl(listener.Port()), sink);
        FAIL() << "an unanswered connection must fail";
    } catch (const EHttpError& error) {
        EXPECT_EQ(error.Failure(), THttpFailure::ConnectTimeout) << error.what();
    }
    // Only a lower bound: how often the pump runs in 400 milliseconds depends on the machine.
    EXPECT_GT(pumps, 0);
}

// The connect limit covers the whole set-up of a connection, the TLS
// handshake included: a server that takes the connection and never answers
// the handshake fails the request as an unanswered connection does.
TEST(HttpClientWaiting, TlsHandshakeWithoutAnAnswerFailsAtTheConnectLimit) {
    // The TCP connection succeeds here, so a limit on that step alone would already be met. The
    // wait would then last until the stall limit, 30 seconds by default, and fail as Transfer
    // instead.
    TSilentListener listener;
    THttpClient client(std::chrono::milliseconds(400));
    TMemorySink sink;
    try {
        client.Get("https://127.0.0.1:" + std::to_string(listener.Port()) + "/ficha2.php", sink);
        FAIL() << "an unanswered handshake must fail";
    } catch (const EHttpError& error) {
        EXPECT_EQ(error.Failure(), THttpFailure::ConnectTimeout) << error.what();
    }
}

TEST(HttpClientWaiting, PumpRunsWhileTheServerStalls) {
    TTestHttpServer server;
    server.Reply(Stalled("late"));
    THttpClient client;
    int pumpsAfterArrival = 0;
    client.Pump = [&] {
        // Only pumps after the request has arrived are counted, and the third releases the reply.
        // Without pumping during the wait nothing would release it. The count may go on past 3
        // before the reply is read, hence the EXPECT_GE below.
        if (server.RequestCount() == 1 && ++pumpsAfterArrival == 3) {
            server.ReleaseStalled();
        }
    };
    TMemorySink sink;
    client.Get(server.Url("slow"), sink);
    EXPECT_EQ(sink.Data(), "late");
    EXPECT_GE(pumpsAfterArrival, 3);
}

TEST(HttpClientWaiting, AbortFromThePumpEndsTheRequestAndEveryLaterOne) {
    TTestHttpServer server;
    server.Reply(Stalled("never"));
    THttpClient client;
    client.Pump = [&] {
        // Aborting only once the server has the request fixes its count at 1, so the check at the
        // end can show that the later request never reached it.
        if (server.RequestCount() == 1) {
            client.Abort();
        }
    };
    TMemorySink sink;
    EXPECT_THROW(client.Get(server.Url("slow"), sink), EHttpAborted);
    EXPECT_TRUE(sink.Data().empty());

    // The abort stays in force on the client: this Get throws although its pump has no new request
    // to react to.
    EXPECT_THROW(client.Get(server.Url("later"), sink), EHttpAborted);
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST(HttpClientWaiting, AbortDuringTheBodyRaisesWorkEnd) {
    TTestHttpServer server;
    testhttp::TReply reply = TReply::Text(std::string(200'000, 'b'));
    // 10,000 of 200,000 bytes come, enough to raise Work, and the body can never complete, so the
    // abort always meets an open transfer.
    reply.CutAfter = 10'000; // then the connection just stays open
    reply.Ending = testhttp::TEnding::KeepOpen;
    server.Reply(reply);
    THttpClient client;
    std::vector<TWorkEvent> work;
    RecordWork(client, work);
    client.Pump = [&] {
        // Waits for a Work event, so that Begin has been raised and an End is due. The empty check
        // guards back().
        if (!work.empty() && work.back().Kind == TWorkEvent::Work) {
            client.Abort();
        }
    };
    TMemorySink sink;
    EXPECT_THROW(client.Get(server.Url("big"), sink), EHttpAborted);
    EXPECT_EQ(work.back(), (TWorkEvent{TWorkEvent::End, 0}));
}

TEST(HttpClientWaiting, SecondRequestFromInsideThePumpIsRefused) {
    TTestHttpServer server;
    server.Reply(Stalled("first"));
    THttpClient client;
    bool refused = false;
    client.Pump = [&] {
        // The pump may run again before the released reply arrives; the flag keeps the inner
        // attempt to one.
        if (server.RequestCount() == 1 && !refused) {
            TMemorySink inner;
            // The exception is caught inside the pump, so the outer request goes on. The request
            // count of 1 below shows that the refusal came before anything was sent.
            EXPECT_THROW(client.Get(server.Url("inner"), inner), std::logic_error);
            refused = true;
            server.ReleaseStalled();
        }
    };
    TMemorySink sink;
    client.Get(server.Url("outer"), sink);
    EXPECT_TRUE(refused);
    EXPECT_EQ(sink.Data(), "first");
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST(HttpClientWaiting, DestinationFailureEndsTheRequestWithItsOwnException) {
    // Throws at the first piece, while most of the body may still be on its way.
    struct TFullDisk final : THttpSink {
        void Write(std::span<const char>) override { throw std::runtime_error("disk full"); }
    } sink;
    TTestHttpServer server;
    server.Reply(TReply::Text(std::string(100'000, 'z')));
    THttpClient client;
    std::vector<TWorkEvent> work;
    RecordWork(client, work);
    try {
        client.Get(server.Url("pkg"), sink);
        FAIL() << "the destination's failure must end the request";
    } catch (const EHttpError&) {
        // This handler comes first so that an EHttpError which is also a std::runtime_error is not
        // taken for the sink's own exception.
        FAIL() << "the destination's own exception must reach the caller";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    // End is raised on this way out too, so a progress display that opened at Begin gets its
    // closing event.
    EXPECT_EQ(work.back(), (TWorkEvent{TWorkEvent::End, 0}));
}

} // namespace
