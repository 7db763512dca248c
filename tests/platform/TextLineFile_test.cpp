#include "platform/TextLineFile.h"

#include "tests/common/TempFolder.h"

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
    TempFolder folder;
    const fs::path marker = folder.Path() / "actualiza";
    EXPECT_EQ(WriteTextLine((folder.Ansi() + "/actualiza"), ""), TWriteLineOutcome::Written);
    EXPECT_EQ(ReadAll(marker), "\r\n");
}

TEST(WriteTextLine, ReplacesALongerFile) {
    TempFolder folder;
    const fs::path file = folder.Path() / "actualiza";
    std::ofstream(file) << "an older, longer marker";
    WriteTextLine(folder.Ansi() + "/actualiza", "23_24");
    EXPECT_EQ(ReadAll(file), "23_24\r\n");
}

TEST(WriteTextLine, AMissingFolderIsAFailureButNotAFullDisk) {
    TempFolder folder;
    TWriteLineOutcome outcome = TWriteLineOutcome::Written;
    EXPECT_NO_THROW(outcome = WriteTextLine(folder.Ansi() + "/sendara23_24/actualiza", ""));
    EXPECT_EQ(outcome, TWriteLineOutcome::Failed);
    EXPECT_FALSE(fs::exists(folder.Path() / "sendara23_24"));
}

TEST(WriteTextLine, ThePathIsWindows1252) {
    TempFolder folder;
    WriteTextLine(folder.Ansi() + "/a\xf1o.txt", "x");
    EXPECT_EQ(ReadAll(folder.Path() / u8"a\u00F1o.txt"), "x\r\n");
}

} // namespace
