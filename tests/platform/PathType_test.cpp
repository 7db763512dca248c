// Every platform call takes its path as UTF-16. A UTF-8 std::string (what a
// terminal, a log or std::filesystem::path::string() gives) does not compile in
// its place, so a path can no longer reach a call in the wrong encoding.
#include "platform/DosDateTime.h"
#include "platform/FileAttributes.h"
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"
#include "platform/OutputFolder.h"
#include "platform/TextLineFile.h"
#include "tests/common/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <type_traits>

namespace {

using Utf8 = const std::string&;
using Wide = const std::u16string&;
using Attributes = std::optional<std::uint32_t>;

template <typename Function, typename Path, typename... Rest>
constexpr bool TakesAsPath = std::is_invocable_v<Function, Path, Rest...>;

// Each call with a UTF-16 path, and the same call with a UTF-8 one.
static_assert(TakesAsPath<decltype(platform::GetFileAttributes), Wide>);
static_assert(!TakesAsPath<decltype(platform::GetFileAttributes), Utf8>);
static_assert(TakesAsPath<decltype(platform::SetFileAttributes), Wide, std::uint32_t, Attributes>);
static_assert(!TakesAsPath<decltype(platform::SetFileAttributes), Utf8, std::uint32_t, Attributes>);
static_assert(TakesAsPath<decltype(platform::SetLastWriteTime), Wide, std::time_t>);
static_assert(!TakesAsPath<decltype(platform::SetLastWriteTime), Utf8, std::time_t>);
static_assert(TakesAsPath<decltype(platform::FileDosStamp), Wide>);
static_assert(!TakesAsPath<decltype(platform::FileDosStamp), Utf8>);
static_assert(TakesAsPath<decltype(platform::IsExistingFile), Wide>);
static_assert(!TakesAsPath<decltype(platform::IsExistingFile), Utf8>);
static_assert(!TakesAsPath<decltype(platform::FullPathName), Utf8>);
static_assert(!TakesAsPath<decltype(platform::CreateFolders), Utf8>);
static_assert(!TakesAsPath<decltype(platform::RemoveFile), Utf8>);
static_assert(!TakesAsPath<decltype(platform::TOutputFolder::Open), Utf8>);
static_assert(!TakesAsPath<decltype(WriteTextLine), Utf8, std::string_view>);
static_assert(std::is_constructible_v<platform::TFileHandle, Wide, platform::TFileAccess, unsigned,
                                      platform::TFileCreation>);
static_assert(!std::is_constructible_v<platform::TFileHandle, Utf8, platform::TFileAccess, unsigned,
                                       platform::TFileCreation>);

// The calls that took UTF-8 paths before reach a file whose name has
// characters of no code page, one beyond the first plane among them.
TEST(PathType, AttributesAndTimesReachAFileNamedBeyondEveryCodePage) {
    ziptest::TempDir folder;
    const std::filesystem::path file = folder.Path() / u8"a\u00F1o \u0416 \U0001F600.txt";
    std::ofstream(file) << "a";
    const std::u16string path = file.u16string();

    ASSERT_TRUE(platform::SetFileAttributes(path, platform::faReadOnly));
    EXPECT_EQ(platform::GetFileAttributes(path).value_or(0) & 0x11, platform::faReadOnly);
    ASSERT_TRUE(platform::SetFileAttributes(path, 0));
    ASSERT_TRUE(platform::SetLastWriteTime(path, *platform::DosToTime(0x5A21, 0x6000)));
    EXPECT_EQ(platform::FileDosStamp(path), static_cast<std::int32_t>(0x5A216000));
}

} // namespace
