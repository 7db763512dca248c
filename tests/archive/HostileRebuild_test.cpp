// Rebuilding the directory of files made to exhaust the reader: the rebuild
// reads each byte of the file a bounded number of times, and never holds
// more local headers and names than the file has room for.

#include "archive/MemoryStream.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"
#include "support/CountingStream.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ziptest::Le16;
using ziptest::Le32;

// A 30-byte local header with the given fields (version, time, date and CRC
// as in any archive).
std::string LocalHeader(std::uint16_t flags, std::uint32_t compressed, std::uint16_t nameLength,
                        std::uint16_t extraLength = 0) {
    return Le32(0x04034B50) + Le16(20) + Le16(flags) + Le16(0) + Le16(0x6000) + Le16(0x5821) +
           Le32(0) + Le32(compressed) + Le32(compressed) + Le16(nameLength) + Le16(extraLength);
}

TEST(HostileRebuild, ItemsWhoseDescriptorNeverComesAreFoundInOnePass) {
    // Every item says a data descriptor follows it, and none does: each
    // search for one runs to the end of the file.
    constexpr int Items = 3000;
    std::string bytes;
    for (int i = 0; i < Items; ++i) {
        const std::string name = "item" + std::to_string(i) + ".txt";
        bytes += LocalHeader(0x0008, 0, static_cast<std::uint16_t>(name.size())) + name;
    }
    std::int64_t read = 0;
    TZipArchiver archiver;
    archiver.OpenArchiveStream(std::make_unique<archivetest::TCountingStream>(bytes, read));
    EXPECT_EQ(archiver.DirManager()->Directory.Count(), Items);
    EXPECT_EQ(archiver.DirManager()->Directory.ItemAt(Items - 1).ItemName, u"item2999.txt");
    // The headers, their names and the searches: a few passes at most.
    EXPECT_LT(read, 8 * static_cast<std::int64_t>(bytes.size()))
        << "read " << read << " bytes of a file of " << bytes.size();
}

// Local headers 30 bytes apart, each naming the next 65,535 bytes (which hold
// the headers after it, none with a zero byte): every hit's name would be a
// copy of most of the file. A file beyond 16 MiB lets the headers' sizes be
// free of zero bytes too.
std::string OverlappingNames() {
    const std::string header = Le32(0x04034B50) + Le16(0x0101) + Le16(0x0101) + Le16(0x0101) +
                               Le16(0x0101) + Le16(0x0101) + Le32(0x01010101) + Le32(0x01010101) +
                               Le32(0x01010101) + Le16(0xFFFF) + Le16(0x0101);
    std::string bytes;
    while (bytes.size() < 17'000'000) {
        bytes += header;
    }
    return bytes;
}

TEST(HostileRebuild, HeadersAndNamesBeyondWhatTheFileHoldsAreNoArchive) {
    TZipArchiver archiver;
    try {
        archiver.OpenArchiveStream(std::make_unique<TMemoryStream>(OverlappingNames()));
        FAIL() << "opened with " << archiver.DirManager()->Directory.Count() << " items";
    } catch (const EZFException& error) {
        EXPECT_EQ(error.NativeError(), 35);
    }
    EXPECT_FALSE(archiver.ArchiveOpen);
}

// Headers that each fill the file exactly as far as they reach: the names
// and headers add up to the file, and every one is an item.
TEST(HostileRebuild, HeadersAndNamesThatFitAreAllItems) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) {
        const std::string name = "f" + std::to_string(i);
        bytes += LocalHeader(0, 0, static_cast<std::uint16_t>(name.size())) + name;
    }
    TZipArchiver archiver;
    archiver.OpenArchiveStream(std::make_unique<TMemoryStream>(bytes));
    EXPECT_EQ(archiver.DirManager()->Directory.Count(), 200);
}

} // namespace
