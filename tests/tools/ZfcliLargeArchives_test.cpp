// zfcli on archives larger than 4 GiB, written with holes so that they cost
// little disk: a Zip64 archive with a stored item of more than 4 GiB (zeros
// but for a few marks) and a second item whose local header lies beyond
// 4 GiB, its output written whole and read back; and an archive without a
// directory whose size is just over 4 GiB, rebuilt from its local headers. In
// the 32-bit Windows build this is a program whose address space could not
// hold the item, and whose size_t does not hold the file's size.

#include "platform/FileHandle.h"
#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";

// 4 GiB and a little, not a multiple of any buffer.
constexpr std::int64_t LargeSize = (std::int64_t{1} << 32) + 65536 + 3;
constexpr std::int64_t Piece = 1 << 20;

struct TMark {
    std::int64_t Offset;
    std::string Bytes;
};

// Marks at the start, across the 4 GiB boundary and at the very end.
const std::vector<TMark> Marks = {
    {0, "first"}, {(std::int64_t{1} << 32) - 3, "across 4 GiB"}, {LargeSize - 4, "last"}};

// The item's bytes from offset on, piece.size() of them.
void FillPiece(std::vector<char>& piece, std::int64_t offset) {
    std::fill(piece.begin(), piece.end(), '\0');
    const std::int64_t end = offset + std::ssize(piece);
    for (const TMark& mark : Marks) {
        for (std::size_t i = 0; i < mark.Bytes.size(); ++i) {
            const std::int64_t at = mark.Offset + static_cast<std::int64_t>(i);
            if (at >= offset && at < end) {
                piece[static_cast<std::size_t>(at - offset)] = mark.Bytes[i];
            }
        }
    }
}

std::uint32_t LargeItemCrc() {
    std::vector<char> piece(Piece);
    uLong crc = crc32(0, nullptr, 0);
    for (std::int64_t offset = 0; offset < LargeSize; offset += Piece) {
        piece.resize(static_cast<std::size_t>(std::min(Piece, LargeSize - offset)));
        FillPiece(piece, offset);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(piece.data()),
                    static_cast<uInt>(piece.size()));
    }
    return static_cast<std::uint32_t>(crc);
}

void WriteAt(platform::TFileHandle& file, std::string_view bytes, std::int64_t offset) {
    ASSERT_EQ(file.WriteAt(bytes.data(), std::ssize(bytes), offset), std::ssize(bytes));
}

// big.bin (stored, LargeSize bytes) then after.txt, with Zip64 sizes and
// offsets and the Zip64 end records.
void WriteLargeArchive(const std::filesystem::path& path) {
    using ziptest::Le16;
    using ziptest::Le32;
    using ziptest::Le64;
    const std::string bigName = "big.bin";
    const std::string afterName = "after.txt";
    const std::string after = "after\n";
    const auto localHeader = [](const std::string& name, std::uint32_t crc, std::uint32_t size32,
                                const std::string& extra) {
        return Le32(0x04034b50) + Le16(45) + Le16(0) + Le16(0) + Le16(0x6000) + Le16(0x5821) +
               Le32(crc) + Le32(size32) + Le32(size32) +
               Le16(static_cast<std::uint16_t>(name.size())) +
               Le16(static_cast<std::uint16_t>(extra.size())) + name + extra;
    };
    const auto centralHeader = [](const std::string& name, std::uint32_t crc, std::uint32_t size32,
                                  std::uint32_t offset32, const std::string& extra) {
        return Le32(0x02014b50) + Le16(45) + Le16(45) + Le16(0) + Le16(0) + Le16(0x6000) +
               Le16(0x5821) + Le32(crc) + Le32(size32) + Le32(size32) +
               Le16(static_cast<std::uint16_t>(name.size())) +
               Le16(static_cast<std::uint16_t>(extra.size())) + Le16(0) + Le16(0) + Le16(0) +
               Le32(0x20) + Le32(offset32) + name + extra;
    };
    const std::uint32_t bigCrc = LargeItemCrc();
    const std::uint32_t afterCrc = ziptest::Crc32(after);

    const std::string bigLocal =
        localHeader(bigName, bigCrc, 0xFFFFFFFF,
                    ziptest::Zip64Extra({std::uint64_t(LargeSize), std::uint64_t(LargeSize)}));
    const std::int64_t bigData = std::ssize(bigLocal);
    const std::int64_t afterOffset = bigData + LargeSize;
    const std::string afterLocal =
        localHeader(afterName, afterCrc, static_cast<std::uint32_t>(after.size()), "");
    const std::int64_t directory = afterOffset + std::ssize(afterLocal) + std::ssize(after);
    const std::string centralDirectory =
        centralHeader(bigName, bigCrc, 0xFFFFFFFF, 0,
                      ziptest::Zip64Extra({std::uint64_t(LargeSize), std::uint64_t(LargeSize)})) +
        centralHeader(afterName, afterCrc, static_cast<std::uint32_t>(after.size()), 0xFFFFFFFF,
                      ziptest::Zip64Extra({std::uint64_t(afterOffset)}));
    const std::int64_t zip64End = directory + std::ssize(centralDirectory);
    const std::string endRecords =
        Le32(0x06064b50) + Le64(44) + Le16(45) + Le16(45) + Le32(0) + Le32(0) + Le64(2) + Le64(2) +
        Le64(centralDirectory.size()) + Le64(std::uint64_t(directory)) +       // Zip64 end record
        Le32(0x07064b50) + Le32(0) + Le64(std::uint64_t(zip64End)) + Le32(1) + // its locator
        Le32(0x06054b50) + Le16(0) + Le16(0) + Le16(2) + Le16(2) +
        Le32(static_cast<std::uint32_t>(centralDirectory.size())) + Le32(0xFFFFFFFF) + Le16(0);

    platform::TFileHandle file = platform::CreateFileForWriting(path.u16string());
    // The zeros between the marks stay holes.
    ASSERT_TRUE(file.SetSize(zip64End + std::ssize(endRecords)));
    WriteAt(file, bigLocal, 0);
    for (const TMark& mark : Marks) {
        WriteAt(file, mark.Bytes, bigData + mark.Offset);
    }
    WriteAt(file, afterLocal + after + centralDirectory + endRecords, afterOffset);
    ASSERT_TRUE(file.Close());
}

// Every byte of the extracted item against what it should be.
void ExpectLargeItem(const std::filesystem::path& path) {
    ASSERT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(path)), LargeSize);
    platform::TFileHandle file(path.u16string(), platform::TFileAccess::Read, platform::ShareRead,
                               platform::TFileCreation::OpenExisting);
    std::vector<char> expected(Piece);
    std::vector<char> actual(Piece);
    for (std::int64_t offset = 0; offset < LargeSize; offset += Piece) {
        const std::int64_t n = std::min(Piece, LargeSize - offset);
        expected.resize(static_cast<std::size_t>(n));
        actual.resize(static_cast<std::size_t>(n));
        FillPiece(expected, offset);
        ASSERT_EQ(file.ReadAt(actual.data(), n, offset), n) << "at " << offset;
        ASSERT_TRUE(actual == expected) << "the piece at " << offset << " differs";
    }
}

TEST(ZfcliLargeArchives, AStoredItemOverFourGibAndTheItemBeyondItAreWrittenByteForByte) {
    const ziptest::TempDir dir;
    // The extracted item is written whole, without holes: a machine without
    // the room would report the full disk, not a fault of the reader.
    constexpr std::uintmax_t Room = (std::uintmax_t{6} << 30);
    if (std::filesystem::space(dir.Path()).available < Room) {
        GTEST_SKIP() << "needs 6 GiB free in " << dir.Path().string() << " for the 4 GiB item";
    }
    const std::filesystem::path archive = dir / "large.zip";
    WriteLargeArchive(archive);
    if (HasFatalFailure()) {
        return;
    }
    const auto result =
        ziptest::RunProcess({Zfcli, "extract", archive.string(), (dir / "out").string()});
    std::filesystem::remove(archive);
    ASSERT_EQ(result.ExitCode, 0) << result.Out << result.Err;
    EXPECT_EQ(ziptest::ReadFile(dir / "out" / "after.txt"), "after\n");
    ExpectLargeItem(dir / "out" / "big.bin");
    // Streamed through buffers of a few MiB, never held (a 32-bit process
    // could not). Wine reports no peak for another process: 0 there.
    EXPECT_LT(result.MaxRssKb, 512 * 1024);
}

// a.txt at the start, then zeros up to 4 GiB and 2 bytes, no directory: the
// directory is rebuilt by searching the whole file for local headers.
TEST(ZfcliLargeArchives, ADirectoryIsRebuiltFromAFileJustOverFourGib) {
    const ziptest::TempDir dir;
    const std::filesystem::path archive = dir / "nodirectory.zip";
    ziptest::ZipSpec layout;
    ziptest::ZipItem item;
    item.Name = "a.txt";
    item.Data = "hello\n";
    layout.Items = {item};
    layout.WriteEndRecord = false;
    const ziptest::ZipImage image = ziptest::BuildZip(layout);
    {
        platform::TFileHandle file = platform::CreateFileForWriting(archive.u16string());
        // The local header and its data only: no central header.
        const std::string_view items = std::string_view(image.Bytes).substr(0, image.CentralStart);
        ASSERT_EQ(file.WriteAt(items.data(), std::ssize(items), 0), std::ssize(items));
        ASSERT_TRUE(file.SetSize((std::int64_t{1} << 32) + 2));
        ASSERT_TRUE(file.Close());
    }
    const auto result =
        ziptest::RunProcess({Zfcli, "extract", archive.string(), (dir / "out").string()});
    EXPECT_EQ(result.ExitCode, 0) << result.Out << result.Err;
    EXPECT_EQ(ziptest::ReadFile(dir / "out" / "a.txt"), "hello\n");
}

} // namespace
