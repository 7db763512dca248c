#include "platform/DosDateTime.h"
#include "platform/FileAttributes.h"
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"
#include "tests/common/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::u16string Wide(const fs::path& path) {
    return path.u16string();
}

TEST(FileAttributes, ReadOnlyIsSetReadAndCleared) {
    ziptest::TempDir folder;
    const fs::path file = folder.Path() / "a.txt";
    std::ofstream(file) << "a";
    ASSERT_TRUE(platform::SetFileAttributes(Wide(file), platform::faReadOnly));
    EXPECT_EQ(platform::GetFileAttributes(Wide(file)).value_or(0) & 0x11, platform::faReadOnly);
    ASSERT_TRUE(platform::SetFileAttributes(Wide(file), 0));
    EXPECT_EQ(platform::GetFileAttributes(Wide(file)).value_or(0xFF) & 0x11, 0u);
}

TEST(FileAttributes, AFolderHasTheDirectoryBitAndAMissingFileNone) {
    ziptest::TempDir folder;
    EXPECT_EQ(platform::GetFileAttributes(Wide(folder.Path())).value_or(0) & 0x11,
              platform::faDirectory);
    EXPECT_FALSE(platform::GetFileAttributes(Wide(folder.Path() / "none")));
    EXPECT_FALSE(platform::IsExistingFile(Wide(folder.Path())));
    EXPECT_FALSE(platform::IsExistingFile(Wide(folder.Path() / "none")));
}

// The last-write time set through an open file from a DOS stamp reads back as
// the same stamp, in local time.
TEST(FileTimes, ADosStampSetOnAnOpenFileReadsBack) {
    ziptest::TempDir folder;
    const fs::path file = folder.Path() / u8"a\u00F1o.txt";
    constexpr std::uint16_t Date = (44 << 9) | (2 << 5) | 29; // 2024-02-29
    constexpr std::uint16_t Time = (23 << 11) | (59 << 5) | 29;
    {
        platform::TFileHandle handle(Wide(file), platform::TFileAccess::ReadWrite,
                                     platform::ShareNone, platform::TFileCreation::CreateAlways);
        ASSERT_EQ(handle.WriteAt("abc", 3, 0), 3);
        EXPECT_TRUE(handle.SetLastWriteDosTime(Date, Time));
        EXPECT_FALSE(handle.SetLastWriteDosTime(0, 0)); // no day 0 of month 0
        EXPECT_TRUE(handle.Close());
    }
    EXPECT_EQ(platform::FileDosStamp(Wide(file)),
              static_cast<std::int32_t>((std::uint32_t{Date} << 16) | Time));
    ASSERT_TRUE(platform::SetLastWriteTime(Wide(file), *platform::DosToTime(0x5A21, 0x6000)));
    EXPECT_EQ(platform::FileDosStamp(Wide(file)), static_cast<std::int32_t>(0x5A216000));
}

TEST(FileHandle, ReadsWritesAndSizesAtPositions) {
    ziptest::TempDir folder;
    const std::u16string file = Wide(folder.Path() / "data");
    platform::TFileHandle handle(file, platform::TFileAccess::ReadWrite, platform::ShareNone,
                                 platform::TFileCreation::CreateAlways);
    EXPECT_EQ(handle.WriteAt("hello world", 11, 0), 11);
    // Overwrites the "w" at offset 6 without changing the length of 11.
    EXPECT_EQ(handle.WriteAt("W", 1, 6), 1);
    char buffer[16] = {};
    // Sixteen bytes are asked for and 11 exist, so the count returned is the short one.
    EXPECT_EQ(handle.ReadAt(buffer, sizeof buffer, 0), 11);
    EXPECT_EQ(std::string(buffer, 11), "hello World");
    EXPECT_EQ(handle.ReadAt(buffer, 4, 20), 0); // past the end
    EXPECT_TRUE(handle.SetSize(5));
    EXPECT_EQ(handle.Size(), 5);
    EXPECT_TRUE(handle.Flush());
}

TEST(FileHandle, OpeningAMissingFileThrowsTheSystemReason) {
    ziptest::TempDir folder;
    try {
        platform::TFileHandle handle(Wide(folder.Path() / "none"), platform::TFileAccess::Read,
                                     platform::ShareRead | platform::ShareWrite,
                                     platform::TFileCreation::OpenExisting);
        ADD_FAILURE() << "a missing file was opened";
    } catch (const std::system_error& error) {
        EXPECT_NE(error.code().value(), 0);
        EXPECT_FALSE(error.code().message().empty());
    }
}

} // namespace
