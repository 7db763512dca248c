// A download that asks whether the copy at hand is still current: the
// fields it sends, a 304 that leaves nothing behind, a 200 that brings the
// new file with its validators, and a part of an earlier run that resumes
// without a condition. Runs on both clients.
#include "service/FileDownload.h"
#include "service/ReceivePacer.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestHttpServer.h"
#include "tests/common/ZipWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

using testhttp::TReply;
namespace fs = std::filesystem;

namespace {

// The answer for a copy that is still current; its ETag is the one the tests send as their
// condition.
TReply NotModified() {
    TReply reply = TReply::Text("");
    reply.Status = 304;
    reply.Reason = "Not Modified";
    reply.Headers = {{"ETag", "\"v1\""}};
    return reply;
}

// A full 200 answer whose validators differ from those the tests send, so a test can tell new
// values from old.
TReply Whole(const std::string& body) {
    TReply reply = TReply::Text(body);
    reply.Headers = {{"ETag", "\"v2\""}, {"Last-Modified", "Tue, 03 Sep 2024 08:00:00 GMT"}};
    return reply;
}

class ConditionalDownload : public ::testing::Test {
protected:
    // The resume note lies beside this file, under the same name with ".resume" added.
    fs::path Target() const { return folder_.Path() / "sendara.zip.part"; }
    // The conditional goes in by address because it works both ways: IfChanged is what to ask, and
    // ETag and LastModified are read from it after the call.
    TRequestOutcome Get(TConditionalDownload& conditional) {
        return GetResumable(http_, server_.Url("sendara.zip"), Target().u16string(), &conditional);
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to.
    testhttp::TTestHttpServer server_;
    const ziptest::TempDir folder_;
    THttpClient http_;
};

TEST_F(ConditionalDownload, ACurrentCopyIsNotTransferredAndLeavesNoFile) {
    server_.Reply(NotModified());
    TConditionalDownload conditional{.IfChanged = {"\"v1\"", "Mon, 02 Sep 2024 08:00:00 GMT"}};
    EXPECT_EQ(Get(conditional), TRequestOutcome::NotModified);
    const testhttp::TRecordedRequest request = server_.Requests().at(0);
    EXPECT_EQ(request.Field("If-None-Match"), "\"v1\"");
    EXPECT_EQ(request.Field("If-Modified-Since"), "Mon, 02 Sep 2024 08:00:00 GMT");
    // With no part on disk there is nothing to resume, so no range is asked for.
    EXPECT_FALSE(request.Field("Range"));
    EXPECT_TRUE(fs::is_empty(folder_.Path())) << "no file and no resume note";
}

TEST_F(ConditionalDownload, AChangedFileComesWholeWithItsValidators) {
    const std::string body(100'000, 'n');
    server_.Reply(Whole(body));
    TConditionalDownload conditional{.IfChanged = {"\"v1\"", ""}};
    EXPECT_EQ(Get(conditional), TRequestOutcome::Completed);
    EXPECT_EQ(ziptest::ReadFile(Target()), body);
    EXPECT_EQ(conditional.ETag, "\"v2\"");
    EXPECT_EQ(conditional.LastModified, "Tue, 03 Sep 2024 08:00:00 GMT");
    EXPECT_FALSE(server_.Requests().at(0).Field("If-Modified-Since")) << "an empty one is left out";
}

TEST_F(ConditionalDownload, APartOfAnEarlierRunResumesWithoutACondition) {
    const std::string body(100'000, 'r');
    ziptest::WriteFile(Target(), body.substr(0, 40'000));
    // The note holds the part's validator and the full size, a line each. Both must agree with the
    // reply below for the 40,000 bytes on disk to be continued.
    ziptest::WriteFile(fs::path(Target().string() + ".resume"), "\"v2\"\n100000\n");
    TReply rest = TReply::Text(body.substr(40'000));
    rest.Status = 206;
    rest.Reason = "Partial Content";
    // Both ends of the range count: 40000 to 99999 are the 60,000 bytes missing from the 100,000.
    rest.Headers = {{"ETag", "\"v2\""}, {"Content-Range", "bytes 40000-99999/100000"}};
    server_.Reply(rest);
    // The condition names v1 while the part is of v2, so the ETag checked at the end cannot be an
    // echo of the condition.
    TConditionalDownload conditional{.IfChanged = {"\"v1\"", ""}};
    EXPECT_EQ(Get(conditional), TRequestOutcome::Completed);
    EXPECT_EQ(ziptest::ReadFile(Target()), body);
    const testhttp::TRecordedRequest request = server_.Requests().at(0);
    EXPECT_EQ(request.Field("Range"), "bytes=40000-");
    EXPECT_FALSE(request.Field("If-None-Match"));
    EXPECT_EQ(conditional.ETag, "\"v2\"") << "the part's validator";
}

// The same 304 as in the first test, but the caller passes no conditional and so has named no copy
// that could be current.
TEST_F(ConditionalDownload, WithoutAConditionA304IsAFailure) {
    server_.Reply(NotModified());
    EXPECT_EQ(GetResumable(http_, server_.Url("sendara.zip"), Target().u16string()),
              TRequestOutcome::Failed);
}

// The pacer holds the bytes to the rate over the time since the first read.
TEST(ReceivePacer, WaitsAsTheRateAsksAndNotWithoutOne) {
    using TClock = std::chrono::steady_clock;
    // A rate of 0 sets no limit: even ten million bytes return without a wait, and the step may be
    // empty.
    TReceivePacer none(0);
    const auto start = TClock::now();
    none.Took(10'000'000, {});
    EXPECT_LT(TClock::now() - start, std::chrono::milliseconds(50));

    TReceivePacer paced(100'000); // 100,000 bytes a second
    int steps = 0;
    const auto begin = TClock::now();
    // Each call adds 10,000 bytes, a tenth of a second at this rate, and the waits add up over the
    // five. The check below leaves 10 ms of tolerance.
    for (int i = 0; i < 5; ++i) {
        paced.Took(10'000, [&steps] { ++steps; });
    }
    // 50,000 bytes at 100,000 a second: half a second at least.
    EXPECT_GE(TClock::now() - begin, std::chrono::milliseconds(490));
    // Five calls with more than five steps mean that at least one wait ran its step more than
    // once.
    EXPECT_GT(steps, 5) << "the wait goes in steps";
    // 100,000 bytes at 1,000 a second would take 100 seconds; what the step throws passes through
    // Took and ends the wait.
    TReceivePacer aborted(1'000);
    EXPECT_THROW(aborted.Took(100'000, [] { throw std::runtime_error("abort"); }),
                 std::runtime_error);
}

} // namespace
