// Opening archives laid out by the test writer: the end-record rule, Zip64
// records, names and extra fields, prefixes, and when the directory is
// rebuilt from local headers instead.

#include "support/OpenArchiveBytes.h"
#include "tests/common/ZipWriter.h"

#include "tests/common/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using archivetest::OpenArchiveBytes;
using archivetest::OpenOutcome;
using ziptest::BuildZip;
using ziptest::ZipImage;
using ziptest::ZipItem;
using ziptest::ZipSpec;

// Leaves Method at the writer's default; callers that want compression set it afterwards.
ZipItem Stored(std::string name, std::string data) {
    ZipItem item;
    item.Name = std::move(name);
    item.Data = std::move(data);
    return item;
}

// The base layout for most builders. The first item takes 30 header bytes, 9 of name and 12 of
// data, so the second local header starts at 51, a figure the offset checks below rely on. The
// second item is deflated and has a comment, which the format keeps only in the central directory.
ZipSpec TwoItems() {
    ZipSpec layout;
    layout.Items = {Stored("hello.txt", "hello world\n"), Stored("dir/bar.txt", "bar")};
    layout.Items[1].Method = 8;
    layout.Items[1].Comment = "item comment";
    return layout;
}

// One archive and what opening it must give. Build is a function, so the bytes are made only when
// the row's test runs. A row that expects an error has only its code checked, and an unset Prefix
// or empty Check is skipped.
struct DirectoryCase {
    const char* Label;
    std::function<std::string()> Build;
    int Native;                        // -1: opens
    std::vector<std::u16string> Names; // in directory order
    bool Rebuilt;                      // read from local headers
    std::optional<std::int64_t> Prefix;
    std::function<void(const OpenOutcome&)> Check; // further expectations
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// DirectoryCase; failures then print the label instead of raw bytes.
void PrintTo(const DirectoryCase& row, std::ostream* os) {
    *os << row.Label;
}

std::string WithComment(int extraBytes, size_t commentLength = 15) {
    ZipSpec layout = TwoItems();
    layout.Comment = std::string(commentLength, 'c');
    // These bytes lie beyond the length the end record declares for its comment, so even one of
    // them means the record no longer reaches the end of the file.
    layout.Trailing = std::string(static_cast<size_t>(extraBytes), 'x');
    return BuildZip(layout).Bytes;
}

// Puts a folder between the two files and 1000 bytes in front of everything. The flag chooses
// whether the stored offsets start from the beginning of the file or from the end of the prefix.
std::string PrefixedArchive(bool offsetsCountPrefix) {
    ZipSpec layout = TwoItems();
    layout.Items.insert(layout.Items.begin() + 1, Stored("folder/", ""));
    // The MS-DOS directory bit, which the reader's offset correction depends on.
    layout.Items[1].ExternalAttributes = 0x10;
    layout.Prefix = std::string(1000, 'S');
    layout.OffsetsCountPrefix = offsetsCountPrefix;
    return BuildZip(layout).Bytes;
}

std::string Zip64Archive() {
    ZipSpec layout = TwoItems();
    // Only the first item gets Zip64 sizes, so the second shows that ordinary items can sit beside
    // it.
    layout.Items[0].Zip64 = true;
    layout.Zip64EndRecords = true;
    return BuildZip(layout).Bytes;
}

std::string Zip64LocatorPointingAway() {
    ZipSpec layout = TwoItems();
    layout.Zip64EndRecords = true;
    ZipImage image = BuildZip(layout);
    // Eight bytes into the locator, after its signature and a disk number, is the 64-bit offset of
    // the Zip64 end record. Offset 3 holds no such record, and opening fails with 40 instead of
    // falling back to a rebuild.
    image.Put64(*image.Zip64Locator + 8, 3); // inside the first local header
    return image.Bytes;
}

// A single item whose name can come from the stored bytes, from the flags that say how to decode
// them, or from an extra field placed in the central header.
std::string NamedBy(std::string extra, std::string storedName = "stored.txt",
                    std::uint16_t flags = 0) {
    ZipSpec layout;
    layout.Items = {Stored(std::move(storedName), "x")};
    layout.Items[0].CentralExtra = std::move(extra);
    layout.Items[0].Flags = flags;
    return BuildZip(layout).Bytes;
}

std::string EntriesFFFF() {
    ZipImage image = BuildZip(TwoItems());
    // 0xFFFF is the format's marker for a count held in the Zip64 end record. There is none here,
    // so the directory is rebuilt.
    image.Put16(image.EndRecord + ziptest::endrecord::TotalEntries, 0xFFFF);
    return image.Bytes;
}

std::string ForgedCount() {
    ZipImage image = BuildZip(TwoItems());
    // One below the Zip64 marker, so it stands as a literal count of 65534 against a directory of
    // two items.
    image.Put16(image.EndRecord + ziptest::endrecord::TotalEntries, 0xFFFE);
    return image.Bytes;
}

// An empty central name makes the directory unusable. With a proper name in the local header the
// rebuild succeeds and yields "restored.txt"; with that one empty too, opening fails with 59.
std::string EmptyNameFirst(bool localNamesToo) {
    ZipSpec layout = TwoItems();
    layout.Items[0].Name = "";
    if (!localNamesToo) {
        layout.Items[0].LocalName = "restored.txt";
    }
    return BuildZip(layout).Bytes;
}

std::string TruncatedEndRecord() {
    ZipSpec layout = TwoItems();
    // Three empty items that differ in how their names end, to see which of them the rebuild
    // treats as folders.
    layout.Items.push_back(Stored("empty.txt", ""));
    layout.Items.push_back(Stored("empty-dir/", ""));
    layout.Items.push_back(Stored("win-dir\\", ""));
    std::string bytes = BuildZip(layout).Bytes;
    // An end record without a comment is 22 bytes long, so this leaves 12 of them and the local
    // headers intact.
    bytes.resize(bytes.size() - 10);
    return bytes;
}

std::string DescriptorsWithoutEndRecord() {
    ZipSpec layout = TwoItems();
    // With a data descriptor the CRC and sizes follow the item's data, so the rebuild has to
    // recover them without relying on the local header alone.
    layout.Items[0].DataDescriptor = true;
    layout.Items[1].DataDescriptor = true;
    layout.WriteEndRecord = false;
    return BuildZip(layout).Bytes;
}

// The outer item is stored, so the inner archive's local header appears byte for byte inside its
// data. The rebuild lists it as a second item at 39, right after the outer header (30) and name
// (9).
std::string HeaderInsideStoredData() {
    ZipSpec inner;
    inner.Items = {Stored("inner.txt", "in")};
    std::string innerBytes = BuildZip(inner).Bytes;
    ZipSpec layout;
    layout.Items = {Stored("outer.zip", innerBytes)};
    layout.WriteEndRecord = false;
    return BuildZip(layout).Bytes;
}

// Two of the three headers are made implausible: one claims far more data than the file holds, the
// other carries over 300 bytes of extra field. Only "ok.txt" may survive, which also shows that
// the scan goes on past a rejected header.
std::string RebuildSkipsImplausibleHeaders() {
    ZipSpec layout;
    layout.Items = {Stored("big.txt", "1"), Stored("extra.txt", "2"), Stored("ok.txt", "3")};
    layout.Items[1].LocalExtra = ziptest::ExtraField(0x7777, std::string(300, 'e'));
    layout.WriteEndRecord = false;
    ZipImage image = BuildZip(layout);
    image.Put32(image.LocalHeaders[0] + ziptest::local::CompressedSize, 0x7FFFFFFF);
    return image.Bytes;
}

std::string DirectorySizeBeyondStart() {
    ZipImage image = BuildZip(TwoItems());
    // 256 MiB is far more than the file holds, so counting back from the end record would put the
    // directory before the start of the file.
    image.Put32(image.EndRecord + ziptest::endrecord::DirectorySize, 0x10000000);
    return image.Bytes;
}

// at() throws when an item is absent, which GoogleTest reports as a failure of that row instead of
// reading past the vector.
const TDirItem& Item(const OpenOutcome& o, size_t i) {
    return o.Items.at(i);
}

// Many rows come in pairs, one just inside a rule and one just outside, such as a comment that
// ends with the file and the same comment plus one byte. Keep the pairs together when changing a
// limit.
std::vector<DirectoryCase> Cases() {
    const std::vector<std::u16string> two = {u"hello.txt", u"dir/bar.txt"};
    return {
        {"comment reaching the end", [] { return WithComment(0); }, -1, two, false, 0,
         [](const OpenOutcome& o) {
             EXPECT_EQ(o.GlobalComment, std::string(15, 'c'));
             EXPECT_EQ(Item(o, 1).ItemComment, "item comment");
             EXPECT_EQ(Item(o, 1).Method, 8);
         }},
        {"comment plus one byte", [] { return WithComment(1); }, -1, two, true, std::nullopt,
         [](const OpenOutcome& o) {
             // Local headers have no field for an item comment, so a rebuilt directory loses it.
             EXPECT_TRUE(Item(o, 1).ItemComment.empty());
             EXPECT_EQ(Item(o, 1).LocalHeaderOffset, 12 + 30 + 9);
         }},
        {"no comment", [] { return WithComment(0, 0); }, -1, two, false, 0,
         [](const OpenOutcome& o) { EXPECT_TRUE(o.GlobalComment.empty()); }},
        {"no comment plus one byte",
         [] { return WithComment(1, 0); },
         -1,
         two,
         true,
         std::nullopt,
         {}},
        {"longest comment", [] { return WithComment(0, 65535); }, -1, two, false, 0,
         [](const OpenOutcome& o) { EXPECT_EQ(o.GlobalComment.size(), 65535u); }},
        {"longest comment plus one byte",
         [] { return WithComment(1, 65535); },
         -1,
         two,
         true,
         std::nullopt,
         {}},
        {"first local header at 0 is not compared",
         [] {
             ZipImage image = BuildZip(TwoItems());
             // Only the central copy of the CRC is changed. The archive still opens without a
             // rebuild and reports this value, so the mismatch with the local header goes
             // unnoticed at offset 0.
             image.Put32(image.CentralHeaders[0] + ziptest::central::Crc, 0x12345678);
             return image.Bytes;
         },
         -1, two, false, 0, [](const OpenOutcome& o) { EXPECT_EQ(Item(o, 0).Crc32, 0x12345678u); }},
        {"Zip64 extra with the uncompressed size only",
         [] {
             ZipSpec layout = TwoItems();
             // In a Zip64 extra a value counts only if its 32-bit field is set to the marker. Just
             // the uncompressed size is marked below, so 12 is taken, 777 is ignored and the
             // compressed size stays at the 12 in the header.
             layout.Items[0].CentralExtra = ziptest::Zip64Extra({12, 777});
             ZipImage image = BuildZip(layout);
             image.Put32(image.CentralHeaders[0] + ziptest::central::UncompressedSize, 0xFFFFFFFF);
             return image.Bytes;
         },
         -1, two, false, 0,
         [](const OpenOutcome& o) {
             EXPECT_EQ(Item(o, 0).Zip64UncompressedSize, 12);
             EXPECT_EQ(Item(o, 0).Zip64CompressedSize, 0); // not marked, not taken
             EXPECT_EQ(Item(o, 0).EffectiveCompressedSize(), 12);
         }},
        {"extra sub-field longer than the field",
         [] {
             ZipSpec layout = TwoItems();
             // The sub-field announces 50 bytes but only 3 follow. It is kept, with its size cut
             // to what is there.
             layout.Items[0].CentralExtra = ziptest::Le16(0x7777) + ziptest::Le16(50) + "abc";
             return BuildZip(layout).Bytes;
         },
         -1, two, false, 0,
         [](const OpenOutcome& o) {
             ASSERT_EQ(Item(o, 0).ExtraFields.size(), 1u);
             EXPECT_EQ(Item(o, 0).ExtraFields[0].DataSize, 3);
             EXPECT_EQ(Item(o, 0).ExtraFields[0].Data.size(), 3u);
         }},
        {"extra field too short for a sub-field header",
         [] {
             ZipSpec layout = TwoItems();
             // The two spare bytes cannot hold the four-byte id and size of a sub-field, so they
             // are dropped while the name record before them still applies.
             layout.Items[0].CentralExtra = ziptest::UnicodeNameExtra(u"u.txt") + "xy";
             return BuildZip(layout).Bytes;
         },
         -1,
         {u"u.txt", u"dir/bar.txt"},
         false,
         0,
         [](const OpenOutcome& o) { EXPECT_EQ(Item(o, 0).ExtraFields.size(), 1u); }},
        {"empty archive", [] { return BuildZip(ZipSpec{}).Bytes; }, -1, {}, false, 0, {}},
        {"empty archive with prefix",
         [] {
             ZipSpec layout;
             layout.Prefix = std::string(100, 'p');
             return BuildZip(layout).Bytes;
         },
         -1,
         {},
         false,
         100,
         {}},
        {"prefix not counted by offsets",
         [] { return PrefixedArchive(false); },
         -1,
         {u"hello.txt", u"folder/", u"dir/bar.txt"},
         false,
         1000,
         [](const OpenOutcome& o) {
             // The stored offsets are 0, 51 and 88 here, 88 being 51 plus 30 header bytes and 7 of
             // name. Files get the prefix added, giving 1000 and 1088, but the folder keeps its
             // 51.
             EXPECT_EQ(Item(o, 0).LocalHeaderOffset, 1000u);
             EXPECT_EQ(Item(o, 1).LocalHeaderOffset, 51u); // directory bit: unchanged
             EXPECT_EQ(Item(o, 2).LocalHeaderOffset, 1000u + 51 + 37);
         }},
        {"prefix counted by offsets",
         [] { return PrefixedArchive(true); },
         -1,
         {u"hello.txt", u"folder/", u"dir/bar.txt"},
         false,
         1000,
         [](const OpenOutcome& o) {
             // These offsets already include the prefix, so nothing may be added a second time.
             EXPECT_EQ(Item(o, 0).LocalHeaderOffset, 1000u);
             EXPECT_EQ(Item(o, 1).LocalHeaderOffset, 1051u);
         }},
        {"entries 0xFFFF without Zip64", EntriesFFFF, -1, two, true, std::nullopt, {}},
        {"forged entry count", ForgedCount, -1, two, true, std::nullopt, {}},
        {"directory size before the file",
         DirectorySizeBeyondStart,
         -1,
         two,
         true,
         std::nullopt,
         {}},
        {"Zip64 records and extra", Zip64Archive, -1, two, false, 0,
         [](const OpenOutcome& o) {
             const TDirItem& item = Item(o, 0);
             EXPECT_TRUE(item.HasZip64Extra);
             // The 32-bit field keeps its marker; the Effective methods are what turn to the Zip64
             // values.
             EXPECT_EQ(item.UncompressedSize, 0xFFFFFFFFu);
             EXPECT_EQ(item.EffectiveUncompressedSize(), 12);
             EXPECT_EQ(item.EffectiveCompressedSize(), 12);
             EXPECT_EQ(item.EffectiveLocalHeaderOffset(), 0);
             EXPECT_FALSE(Item(o, 1).HasZip64Extra);
         }},
        {"Zip64 end record missing", Zip64LocatorPointingAway, 40, {}, false, std::nullopt, {}},
        {"Unicode name record",
         [] { return NamedBy(ziptest::UnicodeNameExtra(u"\u4e16\u754c.txt")); },
         -1,
         {u"\u4e16\u754c.txt"},
         false,
         0,
         [](const OpenOutcome& o) { EXPECT_EQ(Item(o, 0).ExtraFields.at(0).HeaderId, 0x554E); }},
        {"Unicode record with a count beyond its data",
         [] {
             std::string record = ziptest::UnicodeNameExtra(u"ab");
             // Byte 8 follows the id, the size and a four-byte signature. Trusting the count would
             // read past the record, so the stored name is used instead.
             record[8] = 9; // count 9, four bytes of name
             return NamedBy(record);
         },
         -1,
         {u"stored.txt"},
         false,
         0,
         {}},
        {"Unicode record without its signature",
         [] {
             std::string record = ziptest::UnicodeNameExtra(u"ab");
             // Byte 4 is the first byte of the signature, just after the id and size.
             record[4] = 'X';
             return NamedBy(record);
         },
         -1,
         {u"stored.txt"},
         false,
         0,
         {}},
        {"OEM name",
         [] {
             // The literal is split so that "a" is not read as another hex digit of the escape.
             return NamedBy("", "\x82"
                                "a");
         },
         -1,
         {u"\u00e9a"},
         false,
         0,
         {}},
        {"UTF-8 flagged name",
         [] { return NamedBy("", "caf\xC3\xA9/\xE4\xB8\x96.txt", 0x0800); },
         -1,
         {u"caf\u00e9/\u4e16.txt"},
         false,
         0,
         {}},
        {"zero byte in a name",
         [] { return NamedBy("", std::string("abc\0def", 7)); },
         -1,
         {u"abc"},
         false,
         0,
         {}},
        {"duplicate names",
         [] {
             ZipSpec layout;
             // Exact duplicates and names differing only in case are all kept, in directory order.
             layout.Items = {Stored("Same.txt", "1"), Stored("same.TXT", "2"),
                             Stored("Same.txt", "3")};
             return BuildZip(layout).Bytes;
         },
         -1,
         {u"Same.txt", u"same.TXT", u"Same.txt"},
         false,
         0,
         {}},
        {"empty name, local names too",
         [] { return EmptyNameFirst(true); },
         59,
         {},
         false,
         std::nullopt,
         {}},
        {"empty name, named local headers",
         [] { return EmptyNameFirst(false); },
         -1,
         {u"restored.txt", u"dir/bar.txt"},
         true,
         std::nullopt,
         {}},
        {"truncated end record",
         TruncatedEndRecord,
         -1,
         {u"hello.txt", u"dir/bar.txt", u"empty.txt", u"empty-dir/", u"win-dir\\"},
         true,
         std::nullopt,
         [](const OpenOutcome& o) {
             EXPECT_EQ(Item(o, 0).ExternalAttributes, 0x20u);
             // Only a name ending with a separator makes an empty item a folder.
             EXPECT_EQ(Item(o, 2).ExternalAttributes, 0x20u);
             EXPECT_EQ(Item(o, 3).ExternalAttributes, 0x10u);
             EXPECT_EQ(Item(o, 4).ExternalAttributes, 0x10u);
             // A local header holds only the version needed, so the rebuild uses it for both
             // fields.
             EXPECT_EQ(Item(o, 1).VersionMadeBy, Item(o, 1).VersionNeeded);
             EXPECT_EQ(Item(o, 1).Crc32, ziptest::Crc32("bar"));
         }},
        {"data descriptors in the rebuild", DescriptorsWithoutEndRecord, -1, two, true,
         std::nullopt,
         [](const OpenOutcome& o) {
             EXPECT_EQ(Item(o, 0).Crc32, ziptest::Crc32("hello world\n"));
             EXPECT_EQ(Item(o, 0).UncompressedSize, 12u);
             EXPECT_EQ(Item(o, 0).ExternalAttributes, 0x20u);
             EXPECT_EQ(Item(o, 1).UncompressedSize, 3u);
             // Compared with the test's own Deflate output, as the compressed length depends on
             // the compressor.
             EXPECT_EQ(Item(o, 1).CompressedSize, ziptest::Deflate("bar").size());
         }},
        {"local header inside stored data",
         HeaderInsideStoredData,
         -1,
         {u"outer.zip", u"inner.txt"},
         true,
         std::nullopt,
         [](const OpenOutcome& o) { EXPECT_EQ(Item(o, 1).LocalHeaderOffset, 30u + 9); }},
        {"implausible local headers skipped",
         RebuildSkipsImplausibleHeaders,
         -1,
         {u"ok.txt"},
         true,
         std::nullopt,
         {}},
        {"text file",
         [] { return std::string("just some text, no archive here\n"); },
         35,
         {},
         false,
         std::nullopt,
         {}},
        {"zero-byte file", [] { return std::string(); }, 35, {}, false, std::nullopt, {}},
    };
}

class CentralDirectory : public testing::TestWithParam<DirectoryCase> {};

TEST_P(CentralDirectory, Opens) {
    const DirectoryCase& c = GetParam();
    const OpenOutcome o = OpenArchiveBytes(c.Build());
    // Stops at a wrong code, since the remaining checks assume that the outcome is the expected
    // one.
    ASSERT_EQ(o.Native, c.Native) << o.Message;
    if (c.Native >= 0) {
        EXPECT_FALSE(o.Opened);
        return;
    }
    EXPECT_EQ(o.Names(), c.Names);
    // A rebuilt directory has no place in the file, and the archiver shows this by a start equal
    // to the file size.
    EXPECT_EQ(o.DirectoryStart == o.FileSize, c.Rebuilt);
    if (c.Prefix) {
        EXPECT_EQ(o.PrefixLength, *c.Prefix);
    }
    if (c.Check) {
        c.Check(o);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CentralDirectory, testing::ValuesIn(Cases()),
                         ziptest::NameByLabel());

TEST(CentralDirectoryNames, OemOptionOffDecodesAsAnsi) {
    const OpenOutcome o = OpenArchiveBytes(NamedBy("", "\x82"
                                                       "a"),
                                           [](TZipArchiver& a) { a.Options.OEMFileNames = false; });
    EXPECT_EQ(o.Names(), std::vector<std::u16string>{u"\u201aa"});
}

// The table repairs a lost end record by rebuilding; with recovery off the same damage must be
// reported as an error.
TEST(CentralDirectoryStrict, WithoutRecoveryMissingEndRecordIsNative48) {
    ZipSpec layout = TwoItems();
    layout.WriteEndRecord = false;
    const OpenOutcome o = OpenArchiveBytes(BuildZip(layout).Bytes, [](TZipArchiver& a) {
        a.Name = "Archiver";
        a.RecoverDirectory = false;
    });
    EXPECT_EQ(o.Native, 48);
    EXPECT_EQ(o.Message, "Archiver: Archive is damaged. Open failed - Native error: 00048");
}

TEST(CentralDirectoryStrict, WithoutRecoverySizesBeyondTheFileAreNative57) {
    ZipImage image = BuildZip(TwoItems());
    // About 16 million bytes, far beyond this small file. The end record is intact, so a different
    // check fails, with 57 and not 48.
    image.Put32(image.CentralHeaders[0] + ziptest::central::CompressedSize, 0x00FFFFFF);
    const OpenOutcome o =
        OpenArchiveBytes(image.Bytes, [](TZipArchiver& a) { a.RecoverDirectory = false; });
    EXPECT_EQ(o.Native, 57);
    // No Name was set this time, so the message has no prefix.
    EXPECT_EQ(o.Message, "Archive is damaged. Open failed - Native error: 00057");
}

} // namespace
