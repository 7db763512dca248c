// A GET into a file made for it: what the file holds after each way a request
// can end, and what the request asked of caches.

#include "service/FileDownload.h"
#include "tests/common/TempDir.h"
#include "tests/common/TestHttpServer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using testhttp::TEnding;
using testhttp::TReply;

namespace fs = std::filesystem;

namespace {

// Reads in binary, so the bytes compare exactly with the body sent.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each test starts with an older file in place, a local server and a fresh client. What is left of
// the older content shows whether the file was made anew.
class GetIntoNewFileTest : public ::testing::Test {
protected:
    // The body runs after the members are initialized, so file_ already has its path.
    GetIntoNewFileTest() { std::ofstream(file_) << "an older file's content"; }

    TRequestOutcome Get() {
        return GetIntoNewFile(client_, server_.Url("sendara.zip"), file_.u16string());
    }

    ziptest::TempDir folder_;
    // Built from folder_, which must therefore stay declared before it.
    const fs::path file_ = folder_.Path() / "sendara.zip";
    testhttp::TTestHttpServer server_;
    THttpClient client_;
};

TEST_F(GetIntoNewFileTest, StoresTheBodyAndAsksForNoCache) {
    const std::string body(100'000, 'b');
    server_.Reply(TReply::Text(body));
    EXPECT_EQ(Get(), TRequestOutcome::Completed);
    EXPECT_EQ(ReadAll(file_), body);
    ASSERT_EQ(server_.RequestCount(), 1u);
    EXPECT_EQ(server_.Requests()[0].Field("Pragma"), "no-cache");
    EXPECT_EQ(server_.Requests()[0].Field("Cache-control"), "no-cache");
    EXPECT_EQ(client_.Request.Pragma, "no-cache") << "stays set for later requests";
    EXPECT_EQ(client_.Request.CacheControl, "no-cache");
}

TEST_F(GetIntoNewFileTest, AnErrorStatusFailsAndLeavesTheFileEmpty) {
    server_.Reply(TReply::Text("Not Found", 404));
    // The older content is gone, yet the text "Not Found" sent with the 404 is not stored as if it
    // were the package.
    EXPECT_EQ(Get(), TRequestOutcome::Failed);
    EXPECT_EQ(ReadAll(file_), "");
}

TEST_F(GetIntoNewFileTest, ABodyCutShortFailsAndKeepsWhatArrived) {
    TReply reply = TReply::Text(std::string(200'000, 'c'));
    // The server closes after 50,000 of 200,000 bytes; the part received stays in the file, so
    // only the outcome tells that it is incomplete.
    reply.CutAfter = 50'000;
    reply.Ending = TEnding::Close;
    server_.Reply(reply);
    EXPECT_EQ(Get(), TRequestOutcome::Failed);
    EXPECT_EQ(ReadAll(file_), std::string(50'000, 'c'));
}

TEST_F(GetIntoNewFileTest, AnAbortedClientShowsNothingToReport) {
    server_.Reply(TReply::Text("late"));
    // Aborted before the request starts, and the request must still end as Aborted, not as
    // Completed or Failed.
    client_.Abort();
    EXPECT_EQ(Get(), TRequestOutcome::Aborted);
}

TEST_F(GetIntoNewFileTest, AFileThatCannotBeCreatedRaisesBeforeAnythingIsSent) {
    const fs::path missing = folder_.Path() / "no-such-folder" / "sendara.zip";
    // Caught by hand instead of with EXPECT_THROW, because the message must name the path that
    // failed.
    try {
        GetIntoNewFile(client_, server_.Url("sendara.zip"), missing.u16string());
        FAIL() << "no error";
    } catch (const ECreateFileError& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos)
            << error.what();
    }
    // No request arrived, which shows that the file is created before the server is contacted.
    EXPECT_EQ(server_.RequestCount(), 0u);
}

} // namespace
