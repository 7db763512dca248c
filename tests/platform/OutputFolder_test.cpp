// Output folders with plain files and folders in them: folders are made and
// reached one name at a time, files made new, cut, looked at and removed by
// name, as the extraction needs them. (Links planted in a destination are
// the archive's and zfcli's tests.)
#include "platform/FileAttributes.h"
#include "platform/OutputFolder.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using platform::TEntryKind;
using platform::TOutputFolder;

TEST(OutputFolder, MakesAndReachesFoldersOneNameAtATime) {
    ziptest::TempDir dir;
    const auto root = TOutputFolder::Open(dir.Path().u16string());
    std::shared_ptr<const TOutputFolder> docs;
    EXPECT_EQ(root->Child(u"docs", false, docs), TOutputFolder::TReach::Failed);
    ASSERT_EQ(root->Child(u"docs", true, docs), TOutputFolder::TReach::Reached);
    EXPECT_TRUE(fs::is_directory(dir / "docs"));
    std::shared_ptr<const TOutputFolder> again;
    EXPECT_EQ(root->Child(u"docs", true, again), TOutputFolder::TReach::Reached);
    std::shared_ptr<const TOutputFolder> inner;
    ASSERT_EQ(docs->Child(u"inner", true, inner), TOutputFolder::TReach::Reached);
    EXPECT_TRUE(inner->CreateNew(u"a.txt").Valid());
    EXPECT_TRUE(fs::is_regular_file(dir / "docs" / "inner" / "a.txt"));
    // A file in the way is no folder.
    ziptest::WriteFile(dir / "file", "x");
    std::shared_ptr<const TOutputFolder> none;
    EXPECT_EQ(root->Child(u"file", true, none), TOutputFolder::TReach::Failed);
    EXPECT_THROW(TOutputFolder::Open((dir / "file").u16string()), std::system_error);
}

TEST(OutputFolder, MakesLooksAtCutsAndRemovesFiles) {
    ziptest::TempDir dir;
    const auto root = TOutputFolder::Open(dir.Path().u16string());
    EXPECT_EQ(root->Look(u"a.txt").Kind, TEntryKind::Missing);
    {
        platform::TFileHandle file = root->CreateNew(u"a.txt");
        ASSERT_TRUE(file.Valid());
        EXPECT_FALSE(file.WriteAll(std::string_view("old data")));
    }
    EXPECT_FALSE(root->CreateNew(u"a.txt").Valid()); // something is there already
    EXPECT_EQ(root->Look(u"a.txt").Kind, TEntryKind::File);
    EXPECT_EQ(root->Create(u"a.txt").Size(), 0);
    fs::create_directory(dir / "sub");
    EXPECT_EQ(root->Look(u"sub").Kind, TEntryKind::Folder);
    EXPECT_FALSE(root->RemoveFile(u"sub", false));
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
    EXPECT_TRUE(root->RemoveFile(u"a.txt", false));
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_FALSE(root->RemoveFile(u"a.txt", false));
}

// A file handed to the closers is still held after its item's events: a
// handler told of it may read what was written.
TEST(OutputFolder, ANewFileMayBeReadWhileItIsHeld) {
    ziptest::TempDir dir;
    const auto root = TOutputFolder::Open(dir.Path().u16string());
    platform::TFileHandle file = root->CreateNew(u"held.txt");
    ASSERT_TRUE(file.Valid());
    EXPECT_FALSE(file.WriteAll(std::string_view("all of it")));
    EXPECT_EQ(ziptest::ReadFile(dir / "held.txt"), "all of it");
    EXPECT_TRUE(file.Close());
}

TEST(OutputFolder, AReadOnlyFileIsSeenAsOneAndRemovedWithItsAttributesCleared) {
    ziptest::TempDir dir;
    ziptest::WriteFile(dir / "ro.txt", "x");
    ASSERT_TRUE(platform::SetFileAttributes((dir / "ro.txt").u16string(), platform::faReadOnly));
    const auto root = TOutputFolder::Open(dir.Path().u16string());
    const platform::TEntry entry = root->Look(u"ro.txt");
    EXPECT_EQ(entry.Kind, TEntryKind::File);
    EXPECT_NE(entry.Attributes & platform::faReadOnly, 0u);
    EXPECT_TRUE(root->RemoveFile(u"ro.txt", true));
    EXPECT_FALSE(fs::exists(dir / "ro.txt"));
}

// The attributes go on at creation, where no call after the data is needed:
// the file is still written through its handle, and has them once closed.
// Made over a file that is there, the file gets them all the same.
TEST(OutputFolder, FilesAreMadeWithTheirAttributes) {
    ziptest::TempDir dir;
    const auto root = TOutputFolder::Open(dir.Path().u16string());
    const platform::TNewFileAttributes readOnly{platform::faReadOnly, std::nullopt};
    ziptest::WriteFile(dir / "there.txt", "old data");
    for (const char16_t* name : {u"new.txt", u"there.txt"}) {
        platform::TFileHandle file = name == std::u16string_view(u"new.txt")
                                         ? root->CreateNew(name, readOnly)
                                         : root->Create(name, readOnly);
        ASSERT_TRUE(file.Valid());
        EXPECT_FALSE(file.WriteAll(std::string_view("written after")));
        EXPECT_TRUE(file.Close());
        const fs::path path = dir.Path() / fs::path(std::u16string(name));
        EXPECT_EQ(ziptest::ReadFile(path), "written after");
        const std::optional<std::uint32_t> attributes =
            platform::GetFileAttributes(path.u16string());
        ASSERT_TRUE(attributes);
        EXPECT_NE(*attributes & platform::faReadOnly, 0u) << path;
        EXPECT_TRUE(root->RemoveFile(name, true));
    }
    // Without attributes, a file is as the system makes it: writable.
    ASSERT_TRUE(root->CreateNew(u"plain.txt").Valid());
    EXPECT_EQ(*platform::GetFileAttributes((dir / "plain.txt").u16string()) & platform::faReadOnly,
              0u);
}

} // namespace
