// Marking items by the mask lists and the attribute filter, and what the item
// search reports.

#include "archive/ZFDirManager.h"
#include "support/ExtractionFixture.h"

#include <gtest/gtest.h>

namespace {

using archivetest::FileItem;
using archivetest::FolderItem;
using archivetest::TExtraction;
using ziptest::ZipItem;
using Lines = std::vector<std::string>;

// The program's own lists: every item but the ".dll" ones, at any depth.
TEST(SelectionTest, TheProgramsMasksLeaveOutDllItemsOnly) {
    TExtraction run({FileItem("LICENSE", "l"), FileItem("a.dll", "x"), FileItem("lib/B.DLL", "x"),
                     FileItem("a.dll.txt", "t"), FileItem("plugins.dll/readme", "r"),
                     FolderItem("docs/"), FileItem("bin/tool", "t")});
    run.Archiver.FileMasks.Add(u"*.*");
    run.Archiver.ExclusionMasks.Add(u"*.dll");
    run.Run();
    std::vector<bool> marks;
    const TZFDirArray& directory = run.Archiver.DirManager()->Directory;
    for (int i = 0; i < directory.Count(); ++i) {
        marks.push_back(directory.ItemAt(i).Selected);
    }
    EXPECT_EQ(marks, (std::vector<bool>{true, false, false, true, true, true, true}));
    EXPECT_EQ(run.Archiver.SelectedCount(), 5);
    EXPECT_EQ(run.Output("a.dll"), "<missing>");
    EXPECT_EQ(run.Output("plugins.dll/readme"), "r");
}

TEST(SelectionTest, NoFileMasksMarkNothingAndTheRunOnlyStartsAndEnds) {
    TExtraction run({FileItem("a.txt", "a")});
    // With an entry in the list, Run does not supply its own "*.*", which would mark the item.
    run.Archiver.FileMasks.Add(u"");
    run.Run();
    EXPECT_EQ(run.Trace(), (Lines{"overall start 0.0", "overall end 100.0"}));
}

TEST(SelectionTest, RepeatedMasksAndRepeatedRunsChangeNothing) {
    TExtraction run({FileItem("a.txt", "a"), FileItem("b.bin", "b")});
    run.Archiver.FileMasks.Add(u"*.txt");
    run.Archiver.FileMasks.Add(u"*.txt");
    run.Run();
    run.Run();
    EXPECT_EQ(run.Archiver.SelectedCount(), 1);
    EXPECT_EQ(run.Output("b.bin"), "<missing>");
}

TEST(SelectionTest, HiddenItemsNeedTheHiddenBitInTheFilter) {
    ZipItem hidden = FileItem("h.txt", "h");
    hidden.ExternalAttributes = 0x22;
    for (const bool filterHasHidden : {true, false}) {
        TExtraction run({hidden});
        if (!filterHasHidden) {
            run.Archiver.Options.SearchAttr &= ~0x02;
        }
        run.Run();
        EXPECT_EQ(run.Archiver.SelectedCount(), filterHasHidden ? 1 : 0);
    }
}

TEST(SelectionTest, AnArchiveWithoutItemsReportsNothing) {
    // The vector type is spelled out because a bare {} would fit the string constructor as well.
    TExtraction run(std::vector<ZipItem>{});
    run.Archiver.FileMasks.Add(u"*.*");
    TZFArchiveItem item;
    EXPECT_FALSE(run.Archiver.FindFirstByMasks(item));
}

TEST(ItemSearchTest, ReportsEachMatchingItemWithItsFields) {
    ZipItem packed = FileItem("docs/sub/readme.txt", std::string(1000, 'r'), 8);
    packed.Comment = "note";
    packed.ModDate = 0x5A21;
    ZipItem grown = FileItem("x.bin", "x", 8); // deflate makes one byte into three
    // Directory positions are 0 for the text, 1 for the excluded item, 2 for "x.bin" and 3 for the
    // folder, so the search reports 0, 2 and 3 and then stops at 4.
    TExtraction run({packed, FileItem("skip.dll", "d"), grown, FolderItem("empty/")});
    run.Archiver.FileMasks.Add(u"*");
    run.Archiver.ExclusionMasks.Add(u"*.dll");
    TZFArchiveItem item;
    ASSERT_TRUE(run.Archiver.FindFirstByMasks(item));
    EXPECT_EQ(item.Search.Position, 0);
    EXPECT_EQ(item.FolderPart, u"docs\\sub\\");
    EXPECT_EQ(item.NamePart, u"readme.txt");
    EXPECT_EQ(item.UnpackedSize, 1000);
    EXPECT_NEAR(item.PackRatio, (1.0 - item.PackedSize / 1000.0) * 100.0, 1e-9);
    EXPECT_EQ(item.ItemComment, "note");
    EXPECT_EQ(item.ModDate, 0x5A21);
    EXPECT_FALSE(item.IsEncrypted);
    ASSERT_TRUE(run.Archiver.FindNextByMasks(item));
    EXPECT_EQ(item.Search.Position, 2);
    // One byte stored as three would give (1 - 3 / 1) * 100 = -200, which is reported as 0.
    EXPECT_EQ(item.PackRatio, 0.0); // larger when packed: never negative
    ASSERT_TRUE(run.Archiver.FindNextByMasks(item));
    EXPECT_EQ(item.NamePart, u"empty"); // the trailing separator goes first
    EXPECT_EQ(item.FolderPart, u"");
    // A folder without data has no size to divide by, and its ratio is given as 100.
    EXPECT_EQ(item.PackRatio, 100.0);
    EXPECT_FALSE(run.Archiver.FindNextByMasks(item));
    EXPECT_EQ(item.Search.Position, 4); // past the end; the record is otherwise unchanged
    EXPECT_EQ(item.NamePart, u"empty");
}

TEST(ItemSearchTest, WithoutRecursionOnlyTopLevelItemsAreCandidates) {
    TExtraction run({FileItem("top.txt", "t"), FileItem("sub/deep.txt", "d")});
    run.Archiver.Options.Recurse = false;
    run.Run();
    EXPECT_EQ(run.Archiver.SelectedCount(), 1);
    EXPECT_EQ(run.Output("top.txt"), "t");
}

} // namespace
