/*
 * Writes one line of text to a file and compares the bytes on disk. The text is followed by
 * carriage return and line feed, and the outcome is returned as a value instead of thrown.
 */
#include "platform/TextLineFile.h"

#include "tests/common/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Binary mode, so that Windows does not turn "\r\n" into "\n" before the comparison.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WriteTextLine, AnEmptyLineIsExactlyCarriageReturnLineFeed) {
    ziptest::TempDir folder;
    const fs::path marker = folder.Path() / "actualiza";
    EXPECT_EQ(WriteTextLine(marker.u16string(), ""), TWriteLineOutcome::Written);
    EXPECT_EQ(ReadAll(marker), "\r\n");
}

TEST(WriteTextLine, ReplacesALongerFile) {
    ziptest::TempDir folder;
    const fs::path file = folder.Path() / "actualiza";
    std::ofstream(file) << "an older, longer marker";
    WriteTextLine(file.u16string(), "23_24");
    // Seven bytes replace 23, so nothing of the older marker may remain.
    EXPECT_EQ(ReadAll(file), "23_24\r\n");
}

TEST(WriteTextLine, AMissingFolderIsAFailureButNotAFullDisk) {
    ziptest::TempDir folder;
    // Starts as Written, so the check below passes only if the call really returned Failed.
    TWriteLineOutcome outcome = TWriteLineOutcome::Written;
    EXPECT_NO_THROW(outcome = WriteTextLine((folder / "sendara23_24/actualiza").u16string(), ""));
    EXPECT_EQ(outcome, TWriteLineOutcome::Failed);
    EXPECT_FALSE(fs::exists(folder.Path() / "sendara23_24"));
}

// A name outside every 8-bit code page reaches the file system whole.
TEST(WriteTextLine, ThePathHoldsAnyCharacter) {
    ziptest::TempDir folder;
    const fs::path file = folder.Path() / u8"a\u00F1o \u0416\u4E2D.txt";
    EXPECT_EQ(WriteTextLine(file.u16string(), "x"), TWriteLineOutcome::Written);
    EXPECT_EQ(ReadAll(file), "x\r\n");
}

} // namespace
