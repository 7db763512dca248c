#include "archive/ZFDirArray.h"
#include "archive/ZFException.h"

#include <gtest/gtest.h>

namespace {

TEST(DirArray, GrowsInDoublingStepsUpToTheMaximum) {
    TZFDirArray array;
    const int expectedCapacity[] = {1000, 3000, 7000, 15000, 25000, 35000};
    int n = 1;
    for (int expected : expectedCapacity) {
        array.SetCount(n);
        EXPECT_EQ(array.Capacity(), expected);
        n = expected + 1;
    }
    EXPECT_EQ(array.GrowStep(), TZFDirArray::MaxGrowStep);
}

TEST(DirArray, LargeCountIsAllocatedAtOnce) {
    TZFDirArray array;
    array.SetCount(12345);
    EXPECT_EQ(array.Capacity(), 12345);
    array.SetCount(0);
    EXPECT_EQ(array.Capacity(), 0);
}

TEST(DirArray, ItemsCountedAgainStartEmpty) {
    TZFDirArray array;
    array.SetCount(3);
    array.ItemAt(2).Crc32 = 7;
    array.SetCount(2);
    array.SetCount(3);
    EXPECT_EQ(array.ItemAt(2).Crc32, 0u);
}

struct IndexCase {
    int index;
    bool copy; // GetItem (2) or ItemAt (3)
};

TEST(DirArray, IndexOutsideTheItemsIsNative2Or3WithoutName) {
    TZFDirArray array;
    array.SetCount(2);
    const IndexCase cases[] = {{-1, true}, {2, true}, {-1, false}, {2, false}};
    for (const auto& c : cases) {
        try {
            if (c.copy) {
                array.GetItem(c.index);
            } else {
                array.ItemAt(c.index);
            }
            ADD_FAILURE() << "no exception for " << c.index;
        } catch (const EZFException& e) {
            EXPECT_EQ(e.NativeError(), c.copy ? 2 : 3);
            EXPECT_STREQ(e.what(), c.copy ? "Index out of bounds - Native error: 00002"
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
    EXPECT_EQ(array.NameIndex.IndexOf(u"RENAMED.TXT"), 0);
    EXPECT_EQ(array.NameIndex.IndexOf(u"a.txt"), -1);
    EXPECT_EQ(array.ItemAt(0).ItemName, u"Renamed.txt");
}

TEST(DirArray, EmptyNameMetAgainIsNative59) {
    TZFDirArray array;
    array.SetCount(2);
    array.SetItemName(0, u"");
    try {
        array.SetItemName(1, u"next");
        FAIL() << "no exception";
    } catch (const EZFException& e) {
        EXPECT_STREQ(e.what(), "Hashed list of file names is invalid - Native error: 00059");
    }
}

} // namespace
