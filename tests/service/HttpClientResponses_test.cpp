// How the client reads responses: which fail, what reaches the destination,
// and the progress events each raises.

#include "service/HttpClient.h"
#include "support/ClientProbes.h"
#include "tests/common/TestHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>

using testhttp::TEnding;
using testhttp::TFraming;
using testhttp::TReply;
using testhttp::TTestHttpServer;

namespace {

// A body whose bytes differ from place to place, so a lost or repeated piece shows.
std::string PatternBody(std::size_t size) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // The first term takes each of the 256 byte values once and then repeats, so alone it
        // would hide a lost piece of 32768 bytes. The second term raises the pattern by one every
        // 7919 bytes: bytes 0, 1 and 2 are 0, 131 and 6, while byte 7936, where the first term is
        // 0 again, is 1.
        body[i] = static_cast<char>((i * 131 + i / 7919) & 0xFF);
    }
    return body;
}

// Each test queues replies on server_, calls Fetch, and compares what sink_ and work_ recorded.
// gtest builds a new fixture for each test, so no events carry over from one to the next.
class HttpClientResponses : public ::testing::Test {
protected:
    void SetUp() override { RecordWork(client_, work_); }

    // The request's failure, or nothing when it succeeded.
    std::optional<EHttpError> Fetch(const std::string& path = "x") {
        // Only an EHttpError becomes a return value; another exception leaves Fetch and fails the
        // test. Neither sink_ nor work_ is cleared here, so a second Fetch in a test adds to what
        // the first one recorded.
        try {
            client_.Get(server_.Url(path), sink_);
        } catch (const EHttpError& error) {
            return error;
        }
        return std::nullopt;
    }

    // Checks Begin(expected), Work after each piece with the running count, End.
    void ExpectWorkFollowsPieces(std::int64_t expectedLength) {
        // Guards front() and back() below. A failed ASSERT leaves only this helper, not the test
        // that called it.
        ASSERT_GE(work_.size(), 2u);
        EXPECT_EQ(work_.front(), (TWorkEvent{TWorkEvent::Begin, expectedLength}));
        EXPECT_EQ(work_.back(), (TWorkEvent{TWorkEvent::End, 0}));
        // One Work event for each piece, plus Begin and End. Checked before the loop, because the
        // loop indexes work_ by the number of pieces.
        ASSERT_EQ(work_.size(), sink_.Pieces.size() + 2);
        std::int64_t count = 0;
        for (std::size_t i = 0; i < sink_.Pieces.size(); ++i) {
            EXPECT_LE(sink_.Pieces[i].size(), THttpClient::MaxPiece);
            count += static_cast<std::int64_t>(sink_.Pieces[i].size());
            // Begin holds index 0, so piece i belongs to event i + 1. The count is a running
            // total: two pieces of 32768 bytes must report 32768 and then 65536.
            EXPECT_EQ(work_[i + 1], (TWorkEvent{TWorkEvent::Work, count}));
        }
    }

    // Members are destroyed in reverse order, so client_ is gone before server_ shuts down.
    TTestHttpServer server_;
    THttpClient client_;
    TRecordingSink sink_;
    std::vector<TWorkEvent> work_;
};

TEST_F(HttpClientResponses, ThreeHundredByteReplyWithItsLength) {
    const std::string body = PatternBody(300);
    server_.Reply(TReply::Text(body));
    ASSERT_FALSE(Fetch());
    EXPECT_EQ(sink_.Data, body);
    ExpectWorkFollowsPieces(300);
    // The event just before End must have reached the announced length, however the body was
    // split.
    EXPECT_EQ(work_[work_.size() - 2], (TWorkEvent{TWorkEvent::Work, 300}));
}

TEST_F(HttpClientResponses, MultiMegabyteBodyArrivesInPiecesOfAtMost32768Bytes) {
    // With pieces of 32768 bytes this is 192 whole ones and 17 bytes over, so the last piece is a
    // short one.
    const std::string body = PatternBody(6 * 1024 * 1024 + 17);
    server_.Reply(TReply::Text(body));
    ASSERT_FALSE(Fetch());
    // EXPECT_TRUE on the comparison keeps a failure from printing megabytes of body, as EXPECT_EQ
    // would.
    EXPECT_TRUE(sink_.Data == body);
    ExpectWorkFollowsPieces(static_cast<std::int64_t>(body.size()));
    // Bytes that wait are handed on in whole pieces: smaller parts would
    // multiply the writes and the progress events of a download.
    const auto whole =
        std::count_if(sink_.Pieces.begin(), sink_.Pieces.end(),
                      [](const auto& piece) { return piece.size() == THttpClient::MaxPiece; });
    // More than half of the pieces must be whole: 192 of 193 passes, 100 of 200 does not. Not all
    // can be, since the network decides how many bytes are waiting at each read.
    EXPECT_GT(2 * whole, static_cast<std::ptrdiff_t>(sink_.Pieces.size()));
}

TEST_F(HttpClientResponses, ChunkedBodyCompletesWithNoExpectedLength) {
    TReply reply = TReply::Text(PatternBody(100'000));
    reply.Framing = TFraming::Chunked;
    reply.ChunkSize = 3000;
    server_.Reply(reply);
    ASSERT_FALSE(Fetch());
    EXPECT_TRUE(sink_.Data == reply.Body);
    // Chunked framing announces no total, and Begin reports that as 0. The Work events still count
    // the body's bytes.
    ExpectWorkFollowsPieces(0);
}

TEST_F(HttpClientResponses, CloseDelimitedBodyCompletesWithNoExpectedLength) {
    TReply reply = TReply::Text(PatternBody(70'000));
    reply.Framing = TFraming::UntilClose;
    server_.Reply(reply);
    ASSERT_FALSE(Fetch());
    EXPECT_TRUE(sink_.Data == reply.Body);
    ExpectWorkFollowsPieces(0);
}

TEST_F(HttpClientResponses, InterimResponsesAreSkipped) {
    TReply reply = TReply::Text("final");
    reply.Interim = {100, 102};
    server_.Reply(reply);
    ASSERT_FALSE(Fetch());
    EXPECT_EQ(sink_.Data, "final");
    // Begin carries 5, the length of "final", and there is just one Begin: the 100 and 102
    // responses raise no events.
    ExpectWorkFollowsPieces(5);
}

struct TStatusCase {
    int Status;
    bool HasBody; // whether the error body is read (and so raises progress events)
};

// gtest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the type
// it prints.
void PrintTo(const TStatusCase& c, std::ostream* out) {
    *out << "status " << c.Status;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one from the fixture.
class HttpClientFailingStatus : public HttpClientResponses,
                                public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(HttpClientFailingStatus, FailsWithNothingInTheDestination) {
    const TStatusCase c = GetParam();
    // 304 takes the redirect branch too, since 304 / 100 is 3, so it also names another URL that
    // must not be fetched.
    TReply reply = c.Status / 100 == 3 ? TReply::Redirect(c.Status, server_.Url("elsewhere"))
                                       : TReply::Text("error page body", c.Status);
    // The second reply waits for the later request. A client that followed the redirect would get
    // it here, succeed, and push the request count to 2.
    server_.Replies({reply, TReply::Text("next")});

    const auto failure = Fetch();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Failure(), THttpFailure::Status);
    EXPECT_EQ(failure->Status(), c.Status);
    EXPECT_TRUE(sink_.Pieces.empty());
    EXPECT_EQ(server_.RequestCount(), 1u) << "a redirect must not be followed";
    if (c.HasBody) {
        // The error body is read and announced through the progress events, yet none of it is
        // written to the sink.
        const auto length = static_cast<std::int64_t>(reply.Body.size());
        EXPECT_EQ(work_.front(), (TWorkEvent{TWorkEvent::Begin, length}));
        EXPECT_EQ(work_.back(), (TWorkEvent{TWorkEvent::End, 0}));
    } else {
        EXPECT_TRUE(work_.empty());
    }

    // The connection stays usable for the next request.
    ASSERT_FALSE(Fetch("next"));
    EXPECT_EQ(sink_.Data, "next");
}

INSTANTIATE_TEST_SUITE_P(Statuses, HttpClientFailingStatus,
                         ::testing::Values(TStatusCase{301, true}, TStatusCase{302, true},
                                           TStatusCase{304, false}, TStatusCase{404, true},
                                           TStatusCase{500, true}),
                         [](const auto& info) { return std::to_string(info.param.Status); });

TEST_F(HttpClientResponses, BodylessResponsesRaiseNoProgressEvent) {
    TReply noContent = TReply::Text("", 204);
    noContent.Reason = "No Content";
    // The two ways to have no body: a status that rules it out, and a length of zero. Both
    // requests succeed without even a Begin and End pair.
    server_.Replies({noContent, TReply::Text("")});
    ASSERT_FALSE(Fetch("204"));
    ASSERT_FALSE(Fetch("zero-length"));
    EXPECT_TRUE(work_.empty());
    EXPECT_TRUE(sink_.Pieces.empty());
}

// A body that stops short of its announced end.
struct TCutCase {
    const char* Name;
    TFraming Framing;
    std::size_t Size;
    // Body bytes that the server sends before it ends the connection in the way Ending tells.
    std::size_t CutAfter;
    TEnding Ending;
};

void PrintTo(const TCutCase& c, std::ostream* out) {
    *out << c.Name;
}

class HttpClientCutBody : public HttpClientResponses,
                          public ::testing::WithParamInterface<TCutCase> {};

TEST_P(HttpClientCutBody, FailsKeepingWhatArrived) {
    const TCutCase& c = GetParam();
    TReply reply = TReply::Text(PatternBody(c.Size));
    reply.Framing = c.Framing;
    reply.CutAfter = c.CutAfter;
    reply.Ending = c.Ending;
    server_.Reply(reply);

    const auto failure = Fetch();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Failure(), THttpFailure::Transfer) << failure->what();
    // Only a prefix is asked for, because a reset may discard bytes that the client has not read
    // yet. An empty sink passes as well.
    EXPECT_TRUE(reply.Body.starts_with(sink_.Data));
    // A body with a Content-Length is announced at its full size although less of it comes:
    // 100,000 in the first two cases. The chunked cases announce 0.
    const auto expected =
        c.Framing == TFraming::ContentLength ? static_cast<std::int64_t>(c.Size) : 0;
    ASSERT_FALSE(work_.empty());
    EXPECT_EQ(work_.front(), (TWorkEvent{TWorkEvent::Begin, expected}));
    EXPECT_EQ(work_.back(), (TWorkEvent{TWorkEvent::End, 0}));
}

// In the last case CutAfter equals Size: all 8,192 bytes arrive and only the closing zero-size
// chunk is missing. That must fail too, since without it the client cannot know that the body was
// complete.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HttpClientCutBody,
    ::testing::Values(
        TCutCase{"CloseBeforeContentLength", TFraming::ContentLength, 100'000, 50'000,
                 TEnding::Close},
        TCutCase{"ResetBeforeContentLength", TFraming::ContentLength, 100'000, 1'000,
                 TEnding::Reset},
        TCutCase{"CloseInsideAChunk", TFraming::Chunked, 20'000, 9'000, TEnding::Close},
        TCutCase{"CloseBeforeTheLastChunk", TFraming::Chunked, 8'192, 8'192, TEnding::Close}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HttpClientResponses, CloseBeforeContentLengthKeepsEveryByteThatArrived) {
    TReply reply = TReply::Text(PatternBody(100'000));
    reply.CutAfter = 50'000;
    reply.Ending = TEnding::Close;
    server_.Reply(reply);
    ASSERT_TRUE(Fetch()) << "the request must fail";
    // An orderly close, unlike a reset, delivers what was sent before it, so the exact 50,000
    // bytes can be required here.
    EXPECT_TRUE(sink_.Data == reply.Body.substr(0, 50'000));
}

// The Content-Length fields of a head, and whether they frame a body
// (RFC 9112, section 6.3; a list of one value repeated counts as that value,
// RFC 9110, section 8.6). A length that is no number, or two that differ,
// leave the body's end unknown: the answer fails before a byte of its body
// reaches the destination, however the server then ends the body. (libcurl
// itself reads a length beyond 64 bits as none, and takes the last of two.)
struct TLengthCase {
    const char* Name;
    TFraming Framing;                 // ContentLength adds the body's own length last
    std::vector<std::string> Lengths; // Content-Length fields before it
    bool Taken;
};

void PrintTo(const TLengthCase& c, std::ostream* out) {
    *out << c.Name;
}

class HttpClientContentLength : public HttpClientResponses,
                                public ::testing::WithParamInterface<TLengthCase> {};

TEST_P(HttpClientContentLength, AnInvalidOrConflictingLengthFailsTheAnswer) {
    const TLengthCase& c = GetParam();
    TReply reply = TReply::Text(PatternBody(5000));
    reply.Framing = c.Framing;
    for (const std::string& length : c.Lengths) {
        reply.Headers.emplace_back("Content-Length", length);
    }
    server_.Reply(reply);
    const auto failure = Fetch();
    if (c.Taken) {
        ASSERT_FALSE(failure) << failure->what();
        EXPECT_TRUE(sink_.Data == reply.Body);
        return;
    }
    ASSERT_TRUE(failure) << "the body counted as complete";
    EXPECT_EQ(failure->Failure(), THttpFailure::Transfer) << failure->what();
    EXPECT_TRUE(sink_.Pieces.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, HttpClientContentLength,
    ::testing::Values(
        TLengthCase{
            "TwentyDigitsReadUntilClose", TFraming::UntilClose, {"99999999999999999999"}, false},
        TLengthCase{"NineteenDigitsPastTheLargestReadUntilClose",
                    TFraming::UntilClose,
                    {"9223372036854775808"},
                    false},
        TLengthCase{"MinusOneReadUntilClose", TFraming::UntilClose, {"-1"}, false},
        TLengthCase{"PlusSignReadUntilClose", TFraming::UntilClose, {"+5000"}, false},
        TLengthCase{"NotANumberReadUntilClose", TFraming::UntilClose, {"5000 bytes"}, false},
        TLengthCase{"EmptyReadUntilClose", TFraming::UntilClose, {""}, false},
        TLengthCase{"TwoFieldsThatDiffer", TFraming::ContentLength, {"4000"}, false},
        TLengthCase{"AListOfTwoValues", TFraming::UntilClose, {"5000, 4000"}, false},
        TLengthCase{"TheSameValueTwice", TFraming::ContentLength, {"5000"}, true},
        TLengthCase{"AListOfTheSameValue", TFraming::UntilClose, {"5000, 5000"}, true},
        TLengthCase{"LeadingZeros", TFraming::UntilClose, {"005000"}, true},
        // Chunked framing wins over a length (RFC 9112, section 6.3, rule 3),
        // but a length that is no length still marks the answer as broken.
        TLengthCase{"ChunkedWithAnotherLength", TFraming::Chunked, {"4000"}, true},
        TLengthCase{"ChunkedWithAnInvalidLength", TFraming::Chunked, {"-1"}, false}),
    [](const auto& info) { return std::string(info.param.Name); });

class HttpClientHangup : public HttpClientResponses,
                         public ::testing::WithParamInterface<TEnding> {};

TEST_P(HttpClientHangup, ConnectionEndedBeforeAnyStatusLineFails) {
    server_.Reply(TReply::Hangup(GetParam()));
    const auto failure = Fetch();
    ASSERT_TRUE(failure);
    // The connection was made and then lost, so the failure is Transfer and not Connect. Without a
    // response head no Begin is raised, and so no End either.
    EXPECT_EQ(failure->Failure(), THttpFailure::Transfer);
    EXPECT_TRUE(work_.empty());
}

INSTANTIATE_TEST_SUITE_P(Endings, HttpClientHangup,
                         ::testing::Values(TEnding::Close, TEnding::Reset), [](const auto& info) {
                             return info.param == TEnding::Close ? "Close" : "Reset";
                         });

} // namespace
