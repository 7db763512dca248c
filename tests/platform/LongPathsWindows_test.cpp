// Paths beyond the 260 characters of a plain Windows path: folders, files,
// their sizes and their deletion, as the installation's package and its
// extracted items need them.
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(LongPaths, FoldersAndFilesBeyondTwoHundredSixtyCharactersWork) {
    ziptest::TempDir root;
    std::u16string folder = root.Path().u16string();
    for (int level = 0; level < 5; ++level) {
        folder += u"\\" + std::u16string(60, u'd') + std::u16string(1, u'0' + level);
    }
    const std::u16string file = folder + u"\\sendara.zip";
    ASSERT_GT(file.size(), 260u);

    ASSERT_TRUE(platform::CreateFolders(folder));
    EXPECT_TRUE(platform::IsExistingFolder(folder));
    {
        platform::TFileHandle out = platform::CreateFileForWriting(file);
        EXPECT_FALSE(out.WriteAll(std::string_view("package")));
    }
    EXPECT_TRUE(platform::IsExistingFile(file));
    EXPECT_EQ(platform::FileSize(file), 7);
    EXPECT_TRUE(platform::RemoveFile(file));
    EXPECT_FALSE(platform::IsExistingFile(file));
    EXPECT_FALSE(platform::FileSize(file).has_value());
}

// A relative path with "/" and ".." is made absolute before the long form.
TEST(LongPaths, ARelativePathWithDotDotIsResolvedFirst) {
    ziptest::TempDir root;
    const std::u16string name = std::u16string(250, u'n');
    const std::u16string file = root.Path().u16string() + u"/x/../" + name;
    ASSERT_TRUE(platform::CreateFolders(root.Path().u16string() + u"\\x"));
    platform::CreateFileForWriting(file);
    EXPECT_TRUE(platform::IsExistingFile(root.Path().u16string() + u"\\" + name));
    EXPECT_TRUE(platform::RemoveFile(file));
}

} // namespace
