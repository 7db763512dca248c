/*
 * Checks the array that holds a ZIP directory's items, together with the name list it keeps for
 * lookups. Counts are set first, since a slot must exist before its name or details can be filled
 * in. The tests then look at how storage grows and is cleared, which errors the two accessors
 * give, and whether names, the lookup list and the attached details stay in agreement through
 * renames, refused renames and reallocation.
 */
#include "archive/ZFDirArray.h"
#include "archive/ZFException.h"

#include <gtest/gtest.h>

namespace {

TEST(DirArray, GrowsInDoublingStepsUpToTheMaximum) {
    TZFDirArray array;
    // The steps are 1000, 2000, 4000 and 8000, then 10000 twice: the next doubling would be 16000,
    // but the step is capped.
    const int expectedCapacity[] = {1000, 3000, 7000, 15000, 25000, 35000};
    int n = 1;
    for (int expected : expectedCapacity) {
        array.SetCount(n);
        EXPECT_EQ(array.Capacity(), expected);
        // One more than the capacity forces exactly one further growth.
        n = expected + 1;
    }
    EXPECT_EQ(array.GrowStep(), TZFDirArray::MaxGrowStep);
}

TEST(DirArray, LargeCountIsAllocatedAtOnce) {
    TZFDirArray array;
    // A first step of 1000 would not be enough, so the capacity becomes the count itself. Going
    // back to 0 releases the storage.
    array.SetCount(12345);
    EXPECT_EQ(array.Capacity(), 12345);
    array.SetCount(0);
    EXPECT_EQ(array.Capacity(), 0);
}

TEST(DirArray, ItemsCountedAgainStartEmpty) {
    TZFDirArray array;
    array.SetCount(3);
    array.ItemAt(2).Crc32 = 7;
    // The slot stays within the allocated capacity, so its old value would reappear if it were not
    // reset.
    array.SetCount(2);
    array.SetCount(3);
    EXPECT_EQ(array.ItemAt(2).Crc32, 0u);
}

struct IndexCase {
    int Index;
    bool Copy; // GetItem (2) or ItemAt (3)
};

TEST(DirArray, IndexOutsideTheItemsIsNative2Or3WithoutName) {
    TZFDirArray array;
    array.SetCount(2);
    const IndexCase cases[] = {{-1, true}, {2, true}, {-1, false}, {2, false}};
    for (const auto& c : cases) {
        try {
            if (c.Copy) {
                array.GetItem(c.Index);
            } else {
                array.ItemAt(c.Index);
            }
            // ADD_FAILURE does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception for " << c.Index;
        } catch (const EZFException& e) {
            EXPECT_EQ(e.NativeError(), c.Copy ? 2 : 3);
            EXPECT_STREQ(e.what(), c.Copy ? "Index out of bounds - Native error: 00002"
                                          : "Index out of bounds - Native error: 00003");
        }
    }
}

TEST(DirArray, RenamingKeepsTheNameListInStep) {
    TZFDirArray array;
    array.SetCount(2);
    array.SetItemName(0, u"A.TXT");
    array.SetItemName(1, u"b.txt");
    array.SetItemName(0, u"Renamed.txt");
    EXPECT_EQ(array.NameIndex.Count(), 2);
    // Lookup ignores case. The rename must replace the old entry, which is why the count stays 2
    // and the old name is no longer found.
    EXPECT_EQ(array.NameIndex.IndexOf(u"RENAMED.TXT"), 0);
    EXPECT_EQ(array.NameIndex.IndexOf(u"a.txt"), -1);
    EXPECT_EQ(array.ItemAt(0).ItemName, u"Renamed.txt");
}

TEST(DirArray, EmptyNameMetAgainIsNative59) {
    TZFDirArray array;
    array.SetCount(2);
    // The empty name is accepted here; the error comes when the next name is added and meets it in
    // the list.
    array.SetItemName(0, u"");
    try {
        array.SetItemName(1, u"next");
        FAIL() << "no exception";
    } catch (const EZFException& e) {
        EXPECT_STREQ(e.what(), "Hashed list of file names is invalid - Native error: 00059");
    }
}

} // namespace

namespace {

TEST(DirArray, NameExtraFieldCommentAndZip64ValuesSurviveRenamingAndGrowth) {
    TZFDirArray array;
    array.SetCount(1);
    // In ZIP64 this value means that the real size is in the extra record, so the effective size
    // below must be 1 << 40.
    array.ItemAt(0).CompressedSize = 0xFFFFFFFF;
    array.SetItemName(0, u"first.txt");
    // The first field is id 0x5455, low byte first, with length 3 and data 1, 2, 3. The second,
    // 0x9999, claims 9 bytes but only 2 remain.
    const std::vector<std::uint8_t> extra = {0x55, 0x54, 3, 0, 1, 2, 3, 0x99, 0x99, 9, 0, 7, 8};
    TZip64Values zip64;
    zip64.CompressedSize = 1LL << 40;
    array.SetItemDetails(0, zip64, extra, "a comment");
    array.SetItemName(0, u"Renamed/Longer name.txt");
    // Many more items fill further blocks and move the item array.
    for (int i = 1; i < 20000; ++i) {
        // Raising the count one at a time passes the capacities 1000, 3000, 7000 and 15000, so
        // item 0 is moved repeatedly.
        array.SetCount(i + 1);
        // Name lengths vary with i % 50, so names repeat many times and duplicates must be
        // accepted. Item 19999 gets 49 letters.
        array.SetItemName(i, u"item" + std::u16string(static_cast<size_t>(i % 50), u'x'));
        array.SetItemDetails(i, std::nullopt, extra, {});
    }
    const TDirItem item = array.GetItem(0);
    EXPECT_EQ(item.ItemName, u"Renamed/Longer name.txt");
    EXPECT_EQ(item.ItemComment, "a comment");
    EXPECT_TRUE(item.HasZip64Extra);
    EXPECT_EQ(item.EffectiveCompressedSize(), 1LL << 40);
    ASSERT_EQ(item.ExtraFields.size(), 2u);
    EXPECT_EQ(item.ExtraFields[0].HeaderId, 0x5455);
    EXPECT_EQ(item.ExtraFields[0].Data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(item.ExtraFields[1].HeaderId, 0x9999);
    EXPECT_EQ(item.ExtraFields[1].DataSize, 2); // cut to the field
    EXPECT_EQ(array.ItemAt(19999).ItemName, u"item" + std::u16string(49, u'x'));
    EXPECT_EQ(array.ItemAt(19999).ExtraData().size(), extra.size());
    EXPECT_FALSE(array.ItemAt(19999).HasZip64Extra());
    EXPECT_EQ(array.NameIndex.IndexOf(u"renamed/LONGER NAME.txt"), 0);
}

TEST(DirArray, RefusedRenameKeepsTheName) {
    TZFDirArray array;
    array.SetCount(2);
    array.SetItemName(0, u"");
    EXPECT_THROW(array.SetItemName(1, u"next"), EZFException);
    // The throw must come before either side changes: the item has no name and the list keeps its
    // single entry.
    EXPECT_TRUE(array.ItemAt(1).ItemName.empty());
    EXPECT_EQ(array.NameIndex.Count(), 1);
}

} // namespace
