/*
 * Checks sequential writing through a file handle and how its failures come back. WriteAll returns
 * an error code, so a false value means success, while a file that cannot be created raises
 * std::system_error. The contents are read back separately to show what really reached the disk.
 */
#include "platform/FileHandle.h"
#include "tests/common/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as empty.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes at the current position follow one another from the start of a file
// that had other contents before.
TEST(FileHandleWriteAll, FollowsOnFromTheStartOfACutFile) {
    ziptest::TempDir folder;
    std::ofstream(folder / "line.txt") << "older and longer contents";
    {
        platform::TFileHandle file =
            platform::CreateFileForWriting((folder / "line.txt").u16string());
        EXPECT_FALSE(file.WriteAll(std::string_view("first ")));
        EXPECT_FALSE(file.WriteAll(std::string_view("second")));
        // An empty write succeeds and adds nothing.
        EXPECT_FALSE(file.WriteAll({}));
        EXPECT_TRUE(file.Close());
    }
    // The new text has 12 characters and the old one 25, so a file that was not cut would show a
    // leftover tail.
    EXPECT_EQ(Contents(folder / "line.txt"), "first second");
}

// A write the system refuses comes back with its reason, not as success.
TEST(FileHandleWriteAll, AFileOpenForReadingGivesTheSystemReason) {
    ziptest::TempDir folder;
    std::ofstream(folder / "kept.txt") << "kept";
    platform::TFileHandle file((folder / "kept.txt").u16string(), platform::TFileAccess::Read,
                               platform::ShareRead, platform::TFileCreation::OpenExisting);
    const std::error_code error = file.WriteAll(std::string_view("lost"));
    EXPECT_TRUE(error);
    EXPECT_FALSE(error.message().empty());
    file.Close();
    EXPECT_EQ(Contents(folder / "kept.txt"), "kept");
}

TEST(FileHandleWriteAll, CreatingInAMissingFolderThrowsTheSystemReason) {
    ziptest::TempDir folder;
    EXPECT_THROW(platform::CreateFileForWriting((folder / "none/line.txt").u16string()),
                 std::system_error);
}

} // namespace
