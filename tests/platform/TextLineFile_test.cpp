#include "platform/TextLineFile.h"

#include "tests/common/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WriteTextLine, AnEmptyLineIsExactlyCarriageReturnLineFeed) {
    ziptest::TempDir folder;
    const fs::path marker = folder.Path() / "actualiza";
    EXPECT_EQ(WriteTextLine((folder.Ansi() + "/actualiza"), ""), TWriteLineOutcome::Written);
    EXPECT_EQ(ReadAll(marker), "\r\n");
}

TEST(WriteTextLine, ReplacesALongerFile) {
    ziptest::TempDir folder;
    const fs::path file = folder.Path() / "actualiza";
    std::ofstream(file) << "an older, longer marker";
    WriteTextLine(folder.Ansi() + "/actualiza", "23_24");
    EXPECT_EQ(ReadAll(file), "23_24\r\n");
}

TEST(WriteTextLine, AMissingFolderIsAFailureButNotAFullDisk) {
    ziptest::TempDir folder;
    TWriteLineOutcome outcome = TWriteLineOutcome::Written;
    EXPECT_NO_THROW(outcome = WriteTextLine(folder.Ansi() + "/sendara23_24/actualiza", ""));
    EXPECT_EQ(outcome, TWriteLineOutcome::Failed);
    EXPECT_FALSE(fs::exists(folder.Path() / "sendara23_24"));
}

TEST(WriteTextLine, ThePathIsWindows1252) {
    ziptest::TempDir folder;
    WriteTextLine(folder.Ansi() + "/a\xf1o.txt", "x");
    EXPECT_EQ(ReadAll(folder.Path() / u8"a\u00F1o.txt"), "x\r\n");
}

} // namespace
