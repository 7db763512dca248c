/*
 * Checks a list of strings that keeps its entries in lower case and finds them through a hash
 * table. Lookups build the table when it is needed, so the tests mix lookups with changes to see
 * that indexes stay right whether or not a table exists. Among equal entries the highest index
 * wins.
 */
#include "archive/ZFHashedStringList.h"

#include <gtest/gtest.h>

namespace {

TEST(StringHash, RotatesAndFoldsAnsiBytes) {
    EXPECT_EQ(ZFStringHashOf(u""), 0u);
    EXPECT_EQ(ZFStringHashOf(u"a"), 0x61u);
    // The hash so far moves up two bits before the next byte is folded in: 0x184 ^ 0x62 = 0x1E6.
    EXPECT_EQ(ZFStringHashOf(u"ab"), (0x61u << 2) ^ 0x62u);
    // "é" is 0xE9 in Windows-1252; the high bits rotate round to the bottom.
    std::uint32_t h = 0;
    // Sixteen two-bit steps follow the first byte, which turns it through all 32 bits.
    for (int i = 0; i < 17; ++i) {
        h = ((h << 2) | (h >> 30)) ^ 0xE9u;
    }
    EXPECT_EQ(ZFStringHashOf(std::u16string(17, u'\u00e9')), h);
}

TEST(HashedStringList, FindsCaseInsensitivelyTheHighestEqualEntry) {
    TZFHashedStringList list;
    list.Add(u"Readme.TXT");
    list.Add(u"other");
    list.Add(u"README.txt");
    EXPECT_EQ(list[0], u"readme.txt");
    EXPECT_EQ(list.IndexOf(u"readme.txt"), 2);
    EXPECT_EQ(list.IndexOf(u"\u00c9T\u00c9"), -1);
    list.Add(u"\u00c9t\u00e9");
    EXPECT_EQ(list.IndexOf(u"\u00e9T\u00c9"), 3);
}

TEST(HashedStringList, TableIsBuiltLazilyAndRebuiltWhenOverloaded) {
    TZFHashedStringList list;
    EXPECT_EQ(list.BucketCount(), 0u);
    list.Add(u"a");
    EXPECT_EQ(list.IndexOf(u"a"), 0);
    EXPECT_EQ(list.BucketCount(), 1000u);
    for (int i = 1; i <= 5000; ++i) {
        list.Add(u"n" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                 std::u16string(1, static_cast<char16_t>(0x100 + i)));
    }
    // The first table has 1000 buckets, so the 5001st entry passes the limit of 5000. The next
    // lookup sizes the new table by the entry count.
    EXPECT_EQ(list.BucketCount(), 0u); // more than five per bucket: discarded
    EXPECT_EQ(list.IndexOf(u"a"), 0);
    EXPECT_EQ(list.BucketCount(), 5001u);
}

TEST(HashedStringList, PutDeleteAndClearStayConsistent) {
    TZFHashedStringList list;
    list.Add(u"one");
    list.Add(u"two");
    list.Add(u"three");
    // This lookup builds the table, so the changes below have to keep an existing one right.
    ASSERT_EQ(list.IndexOf(u"two"), 1);
    list.Put(1, u"Deux");
    EXPECT_EQ(list.IndexOf(u"two"), -1);
    EXPECT_EQ(list.IndexOf(u"deux"), 1);
    list.Delete(0);
    EXPECT_EQ(list.IndexOf(u"three"), 1);
    EXPECT_EQ(list.IndexOf(u"deux"), 0);
    list.Clear();
    EXPECT_EQ(list.IndexOf(u"deux"), -1);
    list.Add(u"x");
    EXPECT_EQ(list.IndexOf(u"X"), 0);
}

} // namespace

namespace {

TEST(HashedStringList, StoredKeysAreReferredToOnlyWhenLowerCaseAlready) {
    // An entry may point into these strings, so they are declared before the list and outlive it.
    const std::u16string lower = u"docs/readme.txt";
    const std::u16string mixed = u"Docs/ReadMe.TXT";
    TZFHashedStringList list;
    list.AddStored(lower);
    list.AddStored(mixed);
    list.Add(lower);
    EXPECT_EQ(list[0].data(), lower.data());
    EXPECT_NE(list[1].data(), mixed.data());
    EXPECT_EQ(list[1], u"docs/readme.txt");
    EXPECT_NE(list[2].data(), lower.data()); // Add always copies
    EXPECT_EQ(list.IndexOf(u"DOCS/README.TXT"), 2);
    list.PutStored(2, mixed);
    EXPECT_EQ(list[2], u"docs/readme.txt");
    list.Delete(2);
    EXPECT_EQ(list.IndexOf(u"docs/README.txt"), 1);
}

} // namespace
