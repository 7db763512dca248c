// The client's own reading of raw response bytes, fed from memory: framing,
// interim responses, what counts as complete, what fails, and the progress
// events, whatever way the bytes are split as they arrive.

#include "service/HttpErrors.h"
#include "service/HttpResponseParser.h"
#include "support/ClientProbes.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One row of the table, filled by position, so the order of the fields matters. Leftover is last
// and has a default, which lets rows that leave nothing over omit it.
struct TParseCase {
    const char* Name;
    std::string Raw;
    bool ServerCloses; // the connection ends after the bytes
    // What comes of it:
    std::optional<THttpFailure> Failure; // nothing: the response is complete
    int Status;
    std::string Body; // what reaches the destination
    // An empty list means that not even a Begin is sent, as for a 204. A body that starts and
    // delivers nothing is Work(0, {}) instead: a Begin and an End.
    std::vector<TWorkEvent> Work;
    std::size_t Leftover = 0; // bytes after the response's end
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure
// instead of dumping the object's bytes.
void PrintTo(const TParseCase& c, std::ostream* out) {
    *out << c.Name;
}

// What Parse observed. The defaults stand for whatever was never reached: Status stays 0 when no
// status line could be read, and Complete stays false when the parser threw.
struct TParseOutcome {
    std::optional<THttpFailure> Failure;
    bool Complete = false;
    int Status = 0;
    std::string Body;
    std::vector<TWorkEvent> Work;
    std::size_t Leftover = 0;
};

// Feeds raw in steps of step bytes, as a transport would, then the close.
TParseOutcome Parse(const TParseCase& c, std::size_t step) {
    THttpWorkEvents events;
    TParseOutcome outcome;
    // The handlers write into outcome by reference, so both it and events are declared before the
    // response that raises the events.
    events.OnWorkBegin = [&](TWorkMode, std::int64_t v) {
        outcome.Work.push_back({TWorkEvent::Begin, v});
    };
    events.OnWork = [&](TWorkMode, std::int64_t v) {
        outcome.Work.push_back({TWorkEvent::Work, v});
    };
    events.OnWorkEnd = [&](TWorkMode) { outcome.Work.push_back({TWorkEvent::End, 0}); };
    const THttpUrl url = ParseHttpUrl("http://127.0.0.1/x");
    THttpCookieJar cookies;
    TRecordingSink sink;
    THttpResponse response(url, sink, events, cookies);
    THttpResponseParser parser(response);
    try {
        std::string_view rest = c.Raw;
        // Stops at the end of the response, because the bytes after it are to be counted and not
        // parsed.
        while (!rest.empty() && !parser.Complete()) {
            const std::string_view piece = rest.substr(0, step);
            const std::size_t used = parser.Feed(piece);
            // Overwritten for each piece, so only the count of the last one stands. With "okHTTP"
            // after a 38-byte head and steps of 7, the sixth piece holds 3 head bytes, "ok" and
            // "HT": 5 used, 2 left over. The "TP" never fed is added after the loop, giving 4.
            outcome.Leftover = piece.size() - used;
            rest.remove_prefix(piece.size());
        }
        outcome.Leftover += rest.size();
        // A close tells the parser something only while the response is unfinished: it completes a
        // body that runs until the close, and breaks one that is short of its length or its last
        // chunk.
        if (c.ServerCloses && !parser.Complete()) {
            parser.FeedEnd();
        }
        // Skipped when Feed or FeedEnd throws, so a failed case reports Complete as false.
        outcome.Complete = parser.Complete();
    } catch (const EHttpError& error) {
        outcome.Failure = error.Failure();
    }
    // Called on success and failure alike, so the expected events of a broken body end with End
    // too. Where no Begin was sent, it must add nothing.
    response.EndWork();
    outcome.Status = response.Status();
    outcome.Body = sink.Data;
    return outcome;
}

// Builds the expected events. The counts are running totals, not piece sizes: chunks of 3 and 2
// bytes give {3, 5}. The first argument is the announced length, 0 when the head gives none, as
// with chunks or a body until the close.
std::vector<TWorkEvent> Work(std::int64_t expected, std::vector<std::int64_t> counts) {
    std::vector<TWorkEvent> work{{TWorkEvent::Begin, expected}};
    for (const std::int64_t count : counts) {
        work.push_back({TWorkEvent::Work, count});
    }
    work.push_back({TWorkEvent::End, 0});
    return work;
}

const std::vector<TParseCase>& Cases() {
    using F = THttpFailure;
    // In failing rows, Status and Body hold what had come before the fault: a close inside the
    // head still gives 200 once the status line was read, and a short body leaves "half". A
    // dropped 404 body still counts as work. The size 1ffffffffffffffff has 17 hex digits, 65
    // bits, one more than a 64-bit count can hold.
    static const std::vector<TParseCase> cases = {
        {"ContentLength",
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
         false,
         {},
         200,
         "hello",
         Work(5, {5})},
        {"BytesAfterTheBodyAreLeftOver",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nokHTTP",
         false,
         {},
         200,
         "ok",
         Work(2, {2}),
         4},
        {"Chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;ext=1\r\nde\r\n"
         "0\r\nTrailer: x\r\n\r\n",
         false,
         {},
         200,
         "abcde",
         Work(0, {3, 5})},
        {"ChunkedWinsOverContentLength",
         "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: "
         "chunked\r\n\r\n1\r\nz\r\n0\r\n\r\n",
         false,
         {},
         200,
         "z",
         Work(0, {1})},
        {"UntilClose",
         "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nall of it",
         true,
         {},
         200,
         "all of it",
         Work(0, {9})},
        {"BareLineFeeds",
         "HTTP/1.1 200 OK\nContent-Length: 1\n\nx",
         false,
         {},
         200,
         "x",
         Work(1, {1})},
        {"LineOfBlanksEndsTheHead",
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\t\r\nok",
         false,
         {},
         200,
         "ok",
         Work(2, {2})},
        {"StatusLineInsideTheBodyIsBody",
         "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nHTTP/1.1 200 OK\r\n\r\n",
         true,
         {},
         200,
         "HTTP/1.1 200 OK\r\n\r\n",
         Work(0, {19})},
        {"InterimResponsesSkipped",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\nX: y\r\n\r\n"
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         false,
         {},
         200,
         "ok",
         Work(2, {2})},
        {"NoContentHasNoBody",
         "HTTP/1.1 204 No Content\r\nContent-Length: 5\r\n\r\n",
         false,
         {},
         204,
         "",
         {}},
        {"NotModifiedHasNoBody", "HTTP/1.1 304 Not Modified\r\n\r\n", false, {}, 304, "", {}},
        {"ZeroLengthHasNoBody",
         "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
         false,
         {},
         200,
         "",
         {}},
        {"ErrorBodyReadAndDropped",
         "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone",
         false,
         {},
         404,
         "",
         Work(4, {4})},
        {"ShortBodyFails", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhalf", true, F::Transfer,
         200, "half", Work(10, {4})},
        {"ChunkCutFails", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nab", true,
         F::Transfer, 200, "ab", Work(0, {2})},
        {"LastChunkMissingFails",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n", true, F::Transfer, 200,
         "ab", Work(0, {2})},
        {"BadChunkSizeFails", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false,
         F::Transfer, 200, "", Work(0, {})},
        {"ChunkWithoutItsLineEndFails",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\naXX\r\n0\r\n\r\n", false,
         F::Transfer, 200, "a", Work(0, {1})},
        {"HugeChunkSizeFails",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1ffffffffffffffff\r\n", false,
         F::Transfer, 200, "", Work(0, {})},
        {"NothingBeforeCloseFails", "", true, F::Transfer, 0, "", {}},
        {"CloseInsideTheHeadFails",
         "HTTP/1.1 200 OK\r\nContent-Le",
         true,
         F::Transfer,
         200,
         "",
         {}},
        {"NotHttpFails", "SSH-2.0-OpenSSH\r\n\r\n", false, F::Transfer, 0, "", {}},
        {"StatusWithoutCodeFails", "HTTP/1.1 OK\r\n\r\n", false, F::Transfer, 0, "", {}},
        {"NegativeContentLengthFails",
         "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nrest",
         true,
         F::Transfer,
         200,
         "",
         {}},
        {"ContentLengthBeyondSixtyFourBitsFails",
         "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nrest",
         true,
         F::Transfer,
         200,
         "",
         {}},
        {"TwoDifferentContentLengthsFail",
         "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nContent-Length: 3\r\n\r\nrest",
         true,
         F::Transfer,
         200,
         "",
         {}},
        {"ARepeatedContentLengthCountsOnce",
         "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nContent-Length: 4, 4\r\n\r\nrest",
         false,
         {},
         200,
         "rest",
         Work(4, {4})},
    };
    return cases;
}

// Events as expected when the bytes came at once; otherwise more Work events
// may come between, each with a larger count, and the last Work the same.
void ExpectWork(const std::vector<TWorkEvent>& got, const std::vector<TWorkEvent>& whole,
                bool atOnce) {
    // Work() always gives at least Begin and End, so a shorter list is the empty one: with no body
    // there are no events, however the bytes are split.
    if (atOnce || whole.size() < 2) {
        EXPECT_EQ(got, whole);
        return;
    }
    // Stops the test here if events are missing, since the lines below index from both ends of
    // got.
    ASSERT_GE(got.size(), whole.size());
    EXPECT_EQ(got.front(), whole.front());
    EXPECT_EQ(got.back(), whole.back());
    for (std::size_t i = 1; i + 1 < got.size(); ++i) {
        EXPECT_EQ(got[i].Kind, TWorkEvent::Work);
        // The first count follows Begin, whose value is the announced length and not a count, so
        // it has nothing to be compared with. "hello" in steps of 7 gives Begin 5, then 4 and 5:
        // the 4 is less than the 5 before it, and rightly so.
        EXPECT_TRUE(i == 1 || got[i].Value > got[i - 1].Value);
    }
    // With only Begin and End expected, the last but one is the Begin, and there is no final count
    // to compare.
    if (whole.size() > 2) {
        EXPECT_EQ(got[got.size() - 2], whole[whole.size() - 2]);
    }
}

// Empty, but TEST_P needs a fixture type that carries the parameter.
class HttpResponseParserCases : public ::testing::TestWithParam<TParseCase> {};

TEST_P(HttpResponseParserCases, SameOutcomeWhateverTheSplit) {
    const TParseCase& c = GetParam();
    // Steps of 1 cut between every two bytes, even inside a CRLF; steps of 7 cut at places
    // unrelated to the framing. The last step exceeds the size by one so that the test for "at
    // once" below, a strict comparison, holds for it.
    for (const std::size_t step : {std::size_t{1}, std::size_t{7}, c.Raw.size() + 1}) {
        SCOPED_TRACE("fed in steps of " + std::to_string(step));
        const TParseOutcome outcome = Parse(c, step);
        EXPECT_EQ(outcome.Failure, c.Failure);
        EXPECT_EQ(outcome.Complete, !c.Failure);
        EXPECT_EQ(outcome.Status, c.Status);
        EXPECT_EQ(outcome.Body, c.Body);
        ExpectWork(outcome.Work, c.Work, step > c.Raw.size());
        // After a throw the count was never finished, so it is compared only for complete
        // responses.
        if (!c.Failure) {
            EXPECT_EQ(outcome.Leftover, c.Leftover);
        }
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique;
// a new row's Name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Responses, HttpResponseParserCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(HttpResponseParser, EndlessHeadLineFailsInsteadOfGrowing) {
    // The field is MaxLine + 3 characters long and has no line end. The server does not close
    // either, so the failure can come only from the cap and not from a cut head.
    const std::string raw =
        "HTTP/1.1 200 OK\r\nX: " + std::string(THttpResponseParser::MaxLine, 'a');
    // Parse reads only Raw and ServerCloses; the expected values in this row are fillers.
    const TParseOutcome outcome = Parse({"Long", raw, false, {}, 0, "", {}}, 4096);
    EXPECT_EQ(outcome.Failure, THttpFailure::Transfer);
}

TEST(HttpResponseParser, EndlessHeadFailsInsteadOfGrowing) {
    std::string raw = "HTTP/1.1 200 OK\r\n";
    // Runs to MaxLines inclusive, so there is one field more than the cap, even without the status
    // line. No blank line follows, so the head never ends by itself.
    for (std::size_t i = 0; i <= THttpResponseParser::MaxLines; ++i) {
        raw += "X: y\r\n";
    }
    const TParseOutcome outcome = Parse({"Many", raw, false, {}, 0, "", {}}, 4096);
    EXPECT_EQ(outcome.Failure, THttpFailure::Transfer);
}

// Heads of lines that each pass, whose sum lies just within or just beyond the
// cap on the head as a whole; trailer fields count towards it too.
TEST(HttpResponseParser, TheHeadAsAWholeIsCapped) {
    const std::string field = "X: " + std::string(1019, 'a') + "\r\n"; // 1 KiB
    // One field fewer than the cap holds, which leaves 1 KiB for the status line, the framing
    // field and the blank line. For a cap of N KiB, N - 1 fields and those few bytes fit, while N
    // fields and the same bytes do not.
    const std::size_t fit = THttpResponseParser::MaxHead / field.size() - 1;
    struct TCase {
        const char* Name;
        std::size_t HeadFields;
        std::size_t TrailerFields;
        bool Fails;
    };
    // In the last case head and trailer each stay well below the cap and only their sum exceeds
    // it. With fit = 63 that is 31 + 33 = 64 fields, the same number as in "head beyond".
    for (const TCase& c :
         {TCase{"head within", fit, 0, false}, TCase{"head beyond", fit + 1, 0, true},
          TCase{"head and trailer beyond", fit / 2, fit / 2 + 2, true}}) {
        SCOPED_TRACE(c.Name);
        std::string raw = "HTTP/1.1 200 OK\r\n";
        for (std::size_t i = 0; i < c.HeadFields; ++i) {
            raw += field;
        }
        // The zero chunk comes straight after the head, so the fields added next are trailer
        // fields.
        raw += c.TrailerFields > 0 ? "Transfer-Encoding: chunked\r\n\r\n0\r\n"
                                   : "Content-Length: 2\r\n\r\nok";
        for (std::size_t i = 0; i < c.TrailerFields; ++i) {
            raw += field;
        }
        // A trailer ends with a blank line of its own; the other branch is already whole.
        raw += c.TrailerFields > 0 ? "\r\n" : "";
        const TParseOutcome outcome = Parse({"Head", raw, false, {}, 0, "", {}}, 4096);
        EXPECT_EQ(outcome.Failure.has_value(), c.Fails);
        if (c.Fails) {
            EXPECT_EQ(outcome.Failure, THttpFailure::Transfer);
        }
    }
}

TEST(HttpResponseParser, LargeBodyReachesTheDestinationInPiecesOfAtMost32768Bytes) {
    const std::string body(100'000, 'q');
    THttpWorkEvents events;
    const THttpUrl url = ParseHttpUrl("http://h/");
    THttpCookieJar cookies;
    TRecordingSink sink;
    THttpResponse response(url, sink, events, cookies);
    THttpResponseParser parser(response);
    // Everything goes in with one call, so the division into pieces cannot come from the way the
    // bytes arrived.
    parser.Feed("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + body);
    ASSERT_TRUE(parser.Complete());
    EXPECT_EQ(sink.Data, body);
    // 100,000 = 3 * 32,768 + 1,696: three full pieces and a rest. An exact count also rules out
    // needlessly small pieces.
    ASSERT_EQ(sink.Pieces.size(), 4u);
    for (const std::string& piece : sink.Pieces) {
        EXPECT_LE(piece.size(), THttpResponse::MaxPiece);
    }
}

} // namespace

namespace {

// Drives the response directly, without the parser, which would end a response of length zero
// before any body byte was passed on.
TEST(HttpResponse, BytesHandedToAResponseWithoutABodyAreDropped) {
    THttpWorkEvents events;
    std::vector<TWorkEvent> work;
    events.OnWork = [&](TWorkMode, std::int64_t v) { work.push_back({TWorkEvent::Work, v}); };
    const THttpUrl url = ParseHttpUrl("http://h/");
    THttpCookieJar cookies;
    TRecordingSink sink;
    THttpResponse response(url, sink, events, cookies);
    // The lines keep their line ends, and the blank one closes the head. "00" checks that the
    // length is read as a number and not compared with the text "0".
    for (const char* line : {"HTTP/1.1 200 OK\r\n", "Content-Length: 00\r\n", "\r\n"}) {
        response.HeaderLine(line);
    }
    response.BodyData("1short");
    EXPECT_TRUE(sink.Data.empty());
    EXPECT_TRUE(work.empty());
}

} // namespace
