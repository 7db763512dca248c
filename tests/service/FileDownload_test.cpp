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

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class GetIntoNewFileTest : public ::testing::Test {
protected:
    GetIntoNewFileTest() { std::ofstream(file) << "an older file's content"; }

    TRequestOutcome Get() {
        return GetIntoNewFile(client, server.Url("sendara.zip"), file.string());
    }

    ziptest::TempDir folder;
    const fs::path file = folder.Path() / "sendara.zip";
    testhttp::TTestHttpServer server;
    THttpClient client;
};

TEST_F(GetIntoNewFileTest, StoresTheBodyAndAsksForNoCache) {
    const std::string body(100'000, 'b');
    server.Reply(TReply::Text(body));
    EXPECT_EQ(Get(), TRequestOutcome::Completed);
    EXPECT_EQ(ReadAll(file), body);
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].Field("Pragma"), "no-cache");
    EXPECT_EQ(server.Requests()[0].Field("Cache-control"), "no-cache");
    EXPECT_EQ(client.Request.Pragma, "no-cache") << "stays set for later requests";
    EXPECT_EQ(client.Request.CacheControl, "no-cache");
}

TEST_F(GetIntoNewFileTest, AnErrorStatusFailsAndLeavesTheFileEmpty) {
    server.Reply(TReply::Text("Not Found", 404));
    EXPECT_EQ(Get(), TRequestOutcome::Failed);
    EXPECT_EQ(ReadAll(file), "");
}

TEST_F(GetIntoNewFileTest, ABodyCutShortFailsAndKeepsWhatArrived) {
    TReply reply = TReply::Text(std::string(200'000, 'c'));
    reply.CutAfter = 50'000;
    reply.Ending = TEnding::Close;
    server.Reply(reply);
    EXPECT_EQ(Get(), TRequestOutcome::Failed);
    EXPECT_EQ(ReadAll(file), std::string(50'000, 'c'));
}

TEST_F(GetIntoNewFileTest, AnAbortedClientShowsNothingToReport) {
    server.Reply(TReply::Text("late"));
    client.Abort();
    EXPECT_EQ(Get(), TRequestOutcome::Aborted);
}

TEST_F(GetIntoNewFileTest, AFileThatCannotBeCreatedRaisesBeforeAnythingIsSent) {
    const fs::path missing = folder.Path() / "no-such-folder" / "sendara.zip";
    try {
        GetIntoNewFile(client, server.Url("sendara.zip"), missing.string());
        FAIL() << "no error";
    } catch (const ECreateFileError& error) {
        EXPECT_NE(std::string(error.what()).find(missing.string()), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(server.RequestCount(), 0u);
}

} // namespace
