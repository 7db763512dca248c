// A package download that resumes: what each try asks for, what the file
// holds after each kind of answer, the progress events the window sees, and
// the note that lets the next run carry on.

#include "service/FileDownload.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestHttpServer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <thread>

using testhttp::TEnding;
using testhttp::TReply;

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Body(std::size_t size, char salt = 0) {
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>(i * 13 + i / 1000 + salt);
    }
    return body;
}

// The whole body with a validator; cut after some bytes when cut is given.
TReply Whole(const std::string& body, std::optional<std::size_t> cut = std::nullopt,
             TEnding ending = TEnding::Close,
             testhttp::THeaderFields validator = {{"ETag", "\"v1\""}}) {
    TReply reply = TReply::Text(body);
    reply.Headers = std::move(validator);
    reply.Headers.emplace_back("Accept-Ranges", "bytes");
    reply.CutAfter = cut;
    reply.Ending = ending;
    return reply;
}

// The rest of the body from byte from, as a 206; startAt names another
// first byte in Content-Range.
TReply Rest(const std::string& body, std::size_t from, std::optional<std::size_t> startAt = {}) {
    TReply reply = TReply::Text(body.substr(from));
    reply.Status = 206;
    reply.Reason = "Partial Content";
    reply.Headers = {{"ETag", "\"v1\""},
                     {"Content-Range", "bytes " + std::to_string(startAt.value_or(from)) + "-" +
                                           std::to_string(body.size() - 1) + "/" +
                                           std::to_string(body.size())}};
    return reply;
}

// Answers the first request with first, and each later one with the rest
// it asks for, as a server that honours ranges does. (A reset can drop bytes
// that were sent but not yet read, so the client may ask from earlier on.)
void ServeRanges(testhttp::TTestHttpServer& server, const std::string& body, TReply first) {
    server.OnRequest([&body, first](const testhttp::TRecordedRequest& request) {
        const auto range = request.Field("Range");
        if (!range) {
            return first;
        }
        return Rest(body, std::stoul(range->substr(range->find('=') + 1)));
    });
}

struct TEvent {
    char Kind; // 'B'egin, 'W'ork, 'E'nd
    std::int64_t Value;
};

class ResumableDownload : public ::testing::Test {
protected:
    ResumableDownload() {
        std::ofstream(file_) << "an older file's content";
        client_.ResumeWaits = {1ms, 1ms, 1ms, 1ms, 1ms};
        client_.StallLimit = 300ms;
        client_.OnWorkBegin = [this](TWorkMode, std::int64_t v) { events_.push_back({'B', v}); };
        client_.OnWork = [this](TWorkMode, std::int64_t v) { events_.push_back({'W', v}); };
        client_.OnWorkEnd = [this](TWorkMode) { events_.push_back({'E', 0}); };
    }

    TRequestOutcome Get() { return GetResumable(client_, server_.Url("sendara.zip"), path()); }
    std::u16string path() const { return file_.u16string(); }
    std::optional<std::string> Field(std::size_t request, const char* name) const {
        return server_.Requests().at(request).Field(name);
    }
    // Begin once with the total, counts that only grow and end at the total,
    // end once.
    void ExpectOneTransfer(std::int64_t total) const {
        ASSERT_GE(events_.size(), 3u);
        EXPECT_EQ(events_.front().Kind, 'B');
        EXPECT_EQ(events_.front().Value, total);
        EXPECT_EQ(events_.back().Kind, 'E');
        std::int64_t last = 0;
        for (std::size_t i = 1; i + 1 < events_.size(); ++i) {
            ASSERT_EQ(events_[i].Kind, 'W') << "event " << i;
            EXPECT_GT(events_[i].Value, last) << "event " << i;
            last = events_[i].Value;
        }
        EXPECT_EQ(last, total);
    }

    ziptest::TempDir folder_;
    const fs::path file_ = folder_.Path() / "sendara.zip";
    const fs::path note_ = folder_.Path() / "sendara.zip.resume";
    testhttp::TTestHttpServer server_;
    THttpClient client_;
    std::vector<TEvent> events_;
};

TEST_F(ResumableDownload, WithoutAFaultTheRequestIsTheOneOfANewFile) {
    const std::string body = Body(300'000);
    server_.Reply(Whole(body));
    EXPECT_EQ(Get(), TRequestOutcome::Completed);
    EXPECT_EQ(ReadAll(file_), body);
    ASSERT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(Field(0, "Range"), std::nullopt);
    EXPECT_EQ(Field(0, "If-Range"), std::nullopt);
    EXPECT_EQ(Field(0, "Pragma"), "no-cache");
    EXPECT_FALSE(fs::exists(note_)) << "a finished download keeps no note";
    ExpectOneTransfer(300'000);
}

// Each way a try can break, and the validator it carries on under.
TEST_F(ResumableDownload, ABreakOrAStallAsksForTheRestAndAppendsIt) {
    struct TCase {
        const char* Name;
        TEnding Ending; // KeepOpen: the server stalls
        testhttp::THeaderFields Validator;
        const char* IfRange;
    };
    const TCase cases[] = {
        {"closed", TEnding::Close, {{"ETag", "\"v1\""}}, "\"v1\""},
        {"reset", TEnding::Reset, {{"ETag", "\"v1\""}}, "\"v1\""},
        {"stalled", TEnding::KeepOpen, {{"ETag", "\"v1\""}}, "\"v1\""},
        {"date_only",
         TEnding::Close,
         {{"Last-Modified", "Sat, 01 Jul 2023 10:00:00 GMT"}},
         "Sat, 01 Jul 2023 10:00:00 GMT"},
        {"weak_etag_and_date",
         TEnding::Close,
         {{"ETag", "W/\"w\""}, {"Last-Modified", "Sat, 01 Jul 2023 10:00:00 GMT"}},
         "Sat, 01 Jul 2023 10:00:00 GMT"},
    };
    const std::string body = Body(400'000);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        testhttp::TTestHttpServer server;
        events_.clear();
        ServeRanges(server, body, Whole(body, 360'000, c.Ending, c.Validator));
        EXPECT_EQ(GetResumable(client_, server.Url("sendara.zip"), path()),
                  TRequestOutcome::Completed);
        EXPECT_EQ(ReadAll(file_), body);
        ASSERT_EQ(server.RequestCount(), 2u);
        const auto second = server.Requests()[1];
        const std::string range = second.Field("Range").value_or("");
        if (c.Ending != TEnding::Reset) {
            EXPECT_EQ(range, "bytes=360000-");
        }
        EXPECT_EQ(second.Field("If-Range"), c.IfRange);
        // The same fields in the same order, the two range fields last.
        EXPECT_TRUE(second.Raw.ends_with("Pragma: no-cache\r\nRange: " + range +
                                         "\r\nIf-Range: " + std::string(c.IfRange) + "\r\n\r\n"))
            << second.Raw;
        EXPECT_FALSE(fs::exists(note_));
        ExpectOneTransfer(400'000);
    }
}

TEST_F(ResumableDownload, WithoutAValidatorATryStartsFromTheBeginning) {
    const std::string body = Body(200'000);
    server_.Replies(
        {Whole(body, 100'000, TEnding::Close, {}), Whole(body, {}, TEnding::Close, {})});
    EXPECT_EQ(Get(), TRequestOutcome::Completed);
    EXPECT_EQ(ReadAll(file_), body);
    ASSERT_EQ(server_.RequestCount(), 2u);
    EXPECT_EQ(Field(1, "Range"), std::nullopt);
    EXPECT_EQ(Field(1, "If-Range"), std::nullopt);
}

TEST_F(ResumableDownload, AWholeBodyForARangeFillsTheFileAgain) {
    const std::string before = Body(200'000);
    const std::string changed = Body(150'000, 7);
    TReply second = Whole(changed, {}, TEnding::Close, {{"ETag", "\"v2\""}});
    server_.Replies({Whole(before, 120'000), second});
    EXPECT_EQ(Get(), TRequestOutcome::Completed);
    EXPECT_EQ(ReadAll(file_), changed);
    // The display starts again against the new total.
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(std::count_if(events_.begin(), events_.end(), [](auto& e) { return e.Kind == 'B'; }),
              2);
    EXPECT_EQ(events_.back().Kind, 'E');
    EXPECT_EQ(events_[events_.size() - 2].Value, 150'000);
}

// A 206 for the rest of a body of 100,000 bytes, ETag "v1", of which the
// first 40,000 have come; each field can be set to something else. The bytes
// are those of Body from 40,000 on.
struct TPart {
    std::string Range = "bytes 40000-99999/100000";
    std::string ETag = "\"v1\"";
    std::size_t Bytes = 60'000; // body bytes sent
    bool Length = true;         // with a Content-Length of Bytes
};

TReply PartReply(const TPart& part) {
    static const std::string source = Body(200'000);
    TReply reply = TReply::Text(source.substr(40'000, part.Bytes));
    reply.Status = 206;
    reply.Reason = "Partial Content";
    if (!part.Range.empty()) {
        reply.Headers.emplace_back("Content-Range", part.Range);
    }
    if (!part.ETag.empty()) {
        reply.Headers.emplace_back("ETag", part.ETag);
    }
    if (!part.Length) {
        reply.Framing = testhttp::TFraming::UntilClose;
    }
    return reply;
}

// Answers a request for a range with part, the first plain request with the
// body cut at 40,000 bytes, and every later plain request with the whole body.
void ServeBadPart(testhttp::TTestHttpServer& server, const std::string& body, const TPart& part,
                  bool cutEveryWhole = false) {
    auto plain = std::make_shared<std::atomic<int>>(0);
    server.OnRequest([&body, part, plain, cutEveryWhole](const testhttp::TRecordedRequest& r) {
        if (r.Field("Range")) {
            return PartReply(part);
        }
        return ++*plain == 1 || cutEveryWhole ? Whole(body, 40'000) : Whole(body);
    });
}

// The answers to the request for the rest that are no rest of the part:
// another range, another total, another file (a validator that differs: the
// server did not heed If-Range), or more bytes than the range holds. None is
// taken: the download starts again from zero, once, and then completes.
TEST_F(ResumableDownload, APartThatIsNotTheRestStartsAgainFromZero) {
    struct TCase {
        const char* Name;
        TPart Part;
    };
    const TCase cases[] = {
        {"too_short_a_range", {.Range = "bytes 40000-40009/100000", .Bytes = 10}},
        {"another_validator", {.ETag = "\"v2\""}},
        {"another_total", {.Range = "bytes 40000-199999/200000", .Bytes = 160'000}},
        {"another_start", {.Range = "bytes 40001-99999/100000", .Bytes = 59'999}},
        {"unknown_total", {.Range = "bytes 40000-99999/*"}},
        {"no_content_range", {.Range = ""}},
        {"unreadable_content_range", {.Range = "bytes 40000-99999"}},
        {"a_length_beyond_the_range", {.Bytes = 70'000}},
        {"more_bytes_than_the_range_without_a_length", {.Bytes = 70'000, .Length = false}},
    };
    const std::string body = Body(100'000);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        testhttp::TTestHttpServer server;
        events_.clear();
        ServeBadPart(server, body, c.Part);
        EXPECT_EQ(GetResumable(client_, server.Url("sendara.zip"), path()),
                  TRequestOutcome::Completed);
        EXPECT_TRUE(ReadAll(file_) == body);
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 3u);
        EXPECT_EQ(requests[1].Field("Range"), "bytes=40000-");
        EXPECT_EQ(requests[2].Field("Range"), std::nullopt) << "from zero";
        EXPECT_EQ(requests[2].Field("If-Range"), std::nullopt);
        EXPECT_FALSE(fs::exists(note_));
        ASSERT_GE(events_.size(), 2u);
        EXPECT_EQ(events_.back().Kind, 'E');
        EXPECT_EQ(events_[events_.size() - 2].Value, 100'000);
    }
}

// Once the download has started again from zero, a second part that is no
// rest of the file fails the download; the next run starts anew.
TEST_F(ResumableDownload, ASecondPartThatIsNotTheRestFails) {
    const std::string body = Body(100'000);
    ServeBadPart(server_, body, {.ETag = "\"v2\""}, true);
    EXPECT_EQ(Get(), TRequestOutcome::Failed);
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].Field("Range"), std::nullopt);
    EXPECT_EQ(requests[3].Field("Range"), "bytes=40000-");
    EXPECT_TRUE(ReadAll(file_) == body.substr(0, 40'000)) << "nothing of a refused part";
    EXPECT_FALSE(fs::exists(note_));
    EXPECT_EQ(events_.back().Kind, 'E');
}

// A 206 without a length ends when the server closes, which tells nothing of
// whether the part is all there: the download is complete only when the file
// holds the length the first answer announced. A shorter file is a cut
// transfer: the rest is asked for again.
TEST_F(ResumableDownload, ARestThatEndsShortOfTheAnnouncedLengthIsNoCompleteDownload) {
    const std::string body = Body(100'000);
    server_.OnRequest([&](const testhttp::TRecordedRequest& request) {
        const auto range = request.Field("Range");
        if (!range) {
            return Whole(body, 40'000);
        }
        const std::size_t from = std::stoul(range->substr(range->find('=') + 1));
        TReply rest = Rest(body, from);
        rest.Framing = testhttp::TFraming::UntilClose;
        rest.CutAfter = 1'000;
        return rest;
    });
    EXPECT_EQ(Get(), TRequestOutcome::Failed);
    ASSERT_EQ(server_.RequestCount(), 6u);
    EXPECT_EQ(Field(5, "Range"), "bytes=44000-");
    EXPECT_TRUE(ReadAll(file_) == body.substr(0, 45'000));
    EXPECT_EQ(ReadAll(note_), "\"v1\"\n100000\n") << "the next run carries on";

    // The next run's rest is whole: now the download is complete.
    THttpClient next;
    server_.Reply(Rest(body, 45'000));
    EXPECT_EQ(GetResumable(next, server_.Url("sendara.zip"), path()), TRequestOutcome::Completed);
    EXPECT_TRUE(ReadAll(file_) == body);
}

// A 206 is only ever the answer to a request for a range: to a plain
// request it is no body, and nothing of it reaches the file.
TEST_F(ResumableDownload, APartForTheWholeFileFails) {
    const std::string body = Body(100'000);
    TReply part = Rest(body, 0);
    server_.Reply(part);
    EXPECT_EQ(Get(), TRequestOutcome::Failed);
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_TRUE(ReadAll(file_).empty());
    EXPECT_FALSE(fs::exists(note_));

    THttpClient invoice;
    EXPECT_EQ(GetIntoNewFile(invoice, server_.Url("facturaDel.php"), path()),
              TRequestOutcome::Failed);
    EXPECT_TRUE(ReadAll(file_).empty());
}

// The length the first answer announced is kept in the note with the
// validator, so that the next run checks its part against it too; a note
// from before, with the validator alone, still resumes.
TEST_F(ResumableDownload, TheAnnouncedLengthIsKeptForTheNextRun) {
    const std::string body = Body(100'000);
    client_.ResumeWaits = {};
    server_.Reply(Whole(body, 40'000));
    EXPECT_EQ(Get(), TRequestOutcome::Failed);
    EXPECT_EQ(ReadAll(note_), "\"v1\"\n100000\n");

    THttpClient next;
    server_.OnRequest([&](const testhttp::TRecordedRequest& request) {
        return request.Field("Range")
                   ? PartReply({.Range = "bytes 40000-199999/200000", .Bytes = 160'000})
                   : Whole(body);
    });
    EXPECT_EQ(GetResumable(next, server_.Url("sendara.zip"), path()), TRequestOutcome::Completed);
    EXPECT_TRUE(ReadAll(file_) == body);
    EXPECT_EQ(server_.RequestCount(), 3u);
    EXPECT_EQ(Field(1, "Range"), "bytes=40000-");
    EXPECT_EQ(Field(2, "Range"), std::nullopt);

    std::ofstream(file_, std::ios::binary) << body.substr(0, 40'000);
    std::ofstream(note_) << "\"v1\"\n";
    THttpClient older;
    server_.Reply(Rest(body, 40'000));
    EXPECT_EQ(GetResumable(older, server_.Url("sendara.zip"), path()), TRequestOutcome::Completed);
    EXPECT_EQ(Field(3, "Range"), "bytes=40000-");
    EXPECT_TRUE(ReadAll(file_) == body);
}

TEST_F(ResumableDownload, AnErrorStatusForTheRestFailsAtOnce) {
    const std::string body = Body(200'000);
    for (const int status : {404, 416, 503}) {
        SCOPED_TRACE(status);
        testhttp::TTestHttpServer server;
        server.Replies({Whole(body, 120'000), TReply::Text("no", status)});
        EXPECT_EQ(GetResumable(client_, server.Url("sendara.zip"), path()),
                  TRequestOutcome::Failed);
        EXPECT_EQ(ReadAll(file_), body.substr(0, 120'000));
        EXPECT_EQ(server.RequestCount(), 2u);
        // A range the server cannot give will not come next time either.
        EXPECT_EQ(fs::exists(note_), status != 416);
        fs::remove(note_);
    }
}

TEST_F(ResumableDownload, FiveBrokenTriesAfterTheFirstFailAndKeepThePartForTheNextRun) {
    const std::string body = Body(200'000);
    std::vector<TReply> replies{Whole(body, 50'000)};
    for (std::size_t from = 50'000; from < 100'000; from += 10'000) {
        TReply rest = Rest(body, from);
        rest.CutAfter = 10'000;
        rest.Ending = TEnding::Close;
        replies.push_back(rest);
    }
    server_.Replies(replies);
    EXPECT_EQ(Get(), TRequestOutcome::Failed);
    EXPECT_EQ(server_.RequestCount(), 6u);
    EXPECT_EQ(Field(5, "Range"), "bytes=90000-");
    EXPECT_EQ(ReadAll(file_), body.substr(0, 100'000));
    EXPECT_EQ(ReadAll(note_), "\"v1\"\n200000\n");

    // The next run carries on from the part, and shows the progress from there.
    THttpClient next;
    std::vector<TEvent> seen;
    next.OnWorkBegin = [&](TWorkMode, std::int64_t v) { seen.push_back({'B', v}); };
    next.OnWork = [&](TWorkMode, std::int64_t v) { seen.push_back({'W', v}); };
    server_.Reply(Rest(body, 100'000));
    EXPECT_EQ(GetResumable(next, server_.Url("sendara.zip"), path()), TRequestOutcome::Completed);
    EXPECT_EQ(ReadAll(file_), body);
    EXPECT_EQ(Field(6, "Range"), "bytes=100000-");
    EXPECT_EQ(Field(6, "If-Range"), "\"v1\"");
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].Kind, 'B');
    EXPECT_EQ(seen[0].Value, 200'000);
    EXPECT_GT(seen[1].Value, 100'000);
    EXPECT_FALSE(fs::exists(note_));
}

TEST_F(ResumableDownload, AFileWithoutANoteIsMadeAnew) {
    const std::string body = Body(100'000);
    server_.Reply(Whole(body));
    std::ofstream(note_) << "\"v1\"\n";
    fs::remove(file_);
    EXPECT_EQ(Get(), TRequestOutcome::Completed);
    EXPECT_EQ(Field(0, "Range"), std::nullopt) << "a note without its part is dropped";
    EXPECT_EQ(ReadAll(file_), body);
}

TEST_F(ResumableDownload, AnErrorStatusOfTheFirstTryIsNotRepeated) {
    server_.Reply(TReply::Text("Not Found", 404));
    EXPECT_EQ(Get(), TRequestOutcome::Failed);
    EXPECT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(ReadAll(file_), "") << "an error's body never reaches the file";
}

// Closing the window during a wait ends the download at once, whatever the
// wait: the test would hit its time limit otherwise.
TEST_F(ResumableDownload, AbortEndsTheWaitBeforeTheNextTry) {
    const std::string body = Body(100'000);
    server_.Replies({Whole(body, 40'000), Rest(body, 40'000)});
    client_.ResumeWaits = {std::chrono::hours(1)};
    std::thread closer([this] {
        server_.WaitForRequests(1);
        client_.Abort();
    });
    EXPECT_EQ(Get(), TRequestOutcome::Aborted);
    closer.join();
    EXPECT_EQ(server_.RequestCount(), 1u);
}

} // namespace
