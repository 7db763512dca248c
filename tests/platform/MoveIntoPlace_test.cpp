// A finished file takes its place in one step, replacing the one there; a
// failure moves nothing.
#include "platform/MoveIntoPlace.h"
#include "tests/common/FileTree.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

TEST(MoveIntoPlace, ReplacesTheFileThereInOneStep) {
    const ziptest::TempDir folder;
    ziptest::WriteFile(folder.Path() / "sendara.zip", "old");
    ziptest::WriteFile(folder.Path() / "sendara.zip.part", "new");
    EXPECT_FALSE(platform::MoveIntoPlace((folder.Path() / "sendara.zip.part").u16string(),
                                         (folder.Path() / "sendara.zip").u16string()));
    EXPECT_EQ(TreeBelow(folder.Path()), std::set<std::string>{"sendara.zip"});
    EXPECT_EQ(ziptest::ReadFile(folder.Path() / "sendara.zip"), "new");
    EXPECT_TRUE(platform::MoveIntoPlace((folder.Path() / "none").u16string(),
                                        (folder.Path() / "sendara.zip").u16string()));
    EXPECT_EQ(ziptest::ReadFile(folder.Path() / "sendara.zip"), "new");
}
