// Items of the component's block layout whose first block is larger than a
// 32-bit process can hold, in sparse files that cost little disk: the block
// is read and decoded in pieces, so the run keeps to a few MiB whatever
// length the block declares, and ends as it would for a small block. Run
// where an allocation of the whole block must fail (AddressSpaceLimit.h).

#include "archive/NullStream.h"
#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"
#include "platform/FileHandle.h"
#include "support/AddressSpaceLimit.h"
#include "tests/common/CaseName.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ziptest::Le16;
using ziptest::Le32;

// 2 GiB and a little: more than the whole address space of a 32-bit
// process, and not a multiple of any buffer.
constexpr std::int64_t HugeLength = (std::int64_t{1} << 31) + 4099;
// Room for the run itself (its buffers, zlib), far below the block.
constexpr std::int64_t Headroom = std::int64_t{512} << 20;

const std::string Tail = "tail";
const std::string Name = "big.bin";

struct TMark {
    std::int64_t Offset; // in the huge block
    std::string Bytes;
};

// At the start, across 2 GiB (where a signed 32-bit length turns) and at the end.
const std::vector<TMark> Marks = {
    {0, "first"}, {(std::int64_t{1} << 31) - 2, "across 2 GiB"}, {HugeLength - 4, "last"}};

// The CRC-32 of the huge block (zeros but for the marks) and the tail, from
// zlib's crc32_combine: a piece of zeros stands for every megabyte.
std::uint32_t DecodedCrc() {
    constexpr std::int64_t Mega = 1 << 20;
    const std::vector<Bytef> zeros(Mega, 0);
    const uLong megaCrc = crc32(0, zeros.data(), static_cast<uInt>(Mega));
    uLong crc = crc32(0, nullptr, 0);
    const auto addZeros = [&](std::int64_t n) {
        for (; n >= Mega; n -= Mega) {
            crc = crc32_combine(crc, megaCrc, static_cast<z_off_t>(Mega));
        }
        crc = crc32(crc, zeros.data(), static_cast<uInt>(n));
    };
    const auto addBytes = [&](const std::string& bytes) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()),
                    static_cast<uInt>(bytes.size()));
    };
    std::int64_t at = 0;
    for (const TMark& mark : Marks) {
        addZeros(mark.Offset - at);
        addBytes(mark.Bytes);
        at = mark.Offset + std::ssize(mark.Bytes);
    }
    addZeros(HugeLength - at);
    addBytes(Tail);
    return static_cast<std::uint32_t>(crc);
}

struct TLargeBlockCase {
    const char* Label;
    bool ZlibBlocks;
    std::int64_t BlockSize; // the header's decoded length of every block but the last
    int Outcome;            // 0 verified, else the native error
    std::int64_t Written;   // bytes the destination receives
};

void PrintTo(const TLargeBlockCase& c, std::ostream* out) {
    *out << c.Label;
}

constexpr std::int64_t Whole = HugeLength + 4;

const TLargeBlockCase Cases[] = {
    {"stored, then a small block", false, HugeLength, 0, Whole},
    {"stored, not the length expected of it", false, HugeLength - 1, 8, 0},
    // Zeros are no zlib stream: the first piece already fails.
    {"zlib, damaged", true, HugeLength, 8, 0},
};

// One item of method 12: the block header, the huge block (holes but for the
// marks), then the tail as a second block; the central directory after it.
void WriteArchive(const std::filesystem::path& path, const TLargeBlockCase& c) {
    std::string blockHeader(50, '\0');
    blockHeader.replace(0, 4, Le32(static_cast<std::uint32_t>(c.BlockSize)));
    blockHeader.replace(8, 4, Le32(static_cast<std::uint32_t>(Whole)));
    blockHeader.replace(16, 4, Le32(2));
    blockHeader[21] = c.ZlibBlocks ? 1 : 0;
    blockHeader.replace(22, 2, Le16(0xFFFF));
    const std::string tailBlock = Le32(static_cast<std::uint32_t>(Tail.size())) + Tail;
    const auto compressed = static_cast<std::uint32_t>(std::ssize(blockHeader) + 4 + HugeLength +
                                                       std::ssize(tailBlock));
    const std::uint32_t crc = DecodedCrc();
    const auto fields = [&] {
        return Le16(46) + Le16(0) + Le16(12) + Le16(0x6000) + Le16(0x5821) + Le32(crc) +
               Le32(compressed) + Le32(static_cast<std::uint32_t>(Whole)) +
               Le16(static_cast<std::uint16_t>(Name.size()));
    };
    const std::string local = Le32(0x04034b50) + fields() + Le16(0) + Name;
    const std::int64_t dataStart = std::ssize(local);
    const std::int64_t hugeStart = dataStart + std::ssize(blockHeader) + 4;
    const std::int64_t tailStart = hugeStart + HugeLength;
    const std::int64_t directory = tailStart + std::ssize(tailBlock);
    const std::string central = Le32(0x02014b50) + Le16(46) + fields() + Le16(0) + Le16(0) +
                                Le16(0) + Le16(0) + Le32(0x20) + Le32(0) + Name;
    const std::string end = Le32(0x06054b50) + Le16(0) + Le16(0) + Le16(1) + Le16(1) +
                            Le32(static_cast<std::uint32_t>(central.size())) +
                            Le32(static_cast<std::uint32_t>(directory)) + Le16(0);

    platform::TFileHandle file = platform::CreateFileForWriting(path.u16string());
    const auto writeAt = [&file](const std::string& bytes, std::int64_t offset) {
        ASSERT_EQ(file.WriteAt(bytes.data(), std::ssize(bytes), offset), std::ssize(bytes));
    };
    ASSERT_TRUE(file.SetSize(directory + std::ssize(central) + std::ssize(end)));
    writeAt(local + blockHeader + Le32(static_cast<std::uint32_t>(HugeLength)), 0);
    for (const TMark& mark : Marks) {
        writeAt(mark.Bytes, hugeStart + mark.Offset);
    }
    writeAt(tailBlock + central + end, tailStart);
    ASSERT_TRUE(file.Close());
}

constexpr int OutOfMemory = 98;
constexpr int OtherFailure = 99;
constexpr int WrongLength = 97;

// The item's outcome (0 or the native error), or one of the codes above.
int ExtractItem(const std::filesystem::path& path, std::int64_t written) {
    try {
        TZipArchiver archiver;
        archiver.FileName = path.u16string();
        archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
        TNullStream output;
        int outcome = 0;
        try {
            archiver.ExtractItemToStream(0, output);
        } catch (const EZFException& error) {
            outcome = error.NativeError();
        }
        return output.Seek(0, TSeekOrigin::soEnd) == written ? outcome : WrongLength;
    } catch (const std::bad_alloc&) {
        return OutOfMemory;
    } catch (...) {
        return OtherFailure;
    }
}

class LargeBlocks : public testing::TestWithParam<TLargeBlockCase> {};

TEST_P(LargeBlocks, AreDecodedInPiecesWithTheOutcomeOfASmallBlock) {
    const TLargeBlockCase& c = GetParam();
    const ziptest::TempDir dir;
    const std::filesystem::path archive = dir / "blocks.zip";
    WriteArchive(archive, c);
    if (HasFatalFailure()) {
        return;
    }
    const int outcome =
        archivetest::WithinAddressSpace(Headroom, [&] { return ExtractItem(archive, c.Written); });
    std::filesystem::remove(archive);
    EXPECT_NE(outcome, OutOfMemory) << "the block was allocated whole";
    EXPECT_NE(outcome, WrongLength) << "the destination did not get " << c.Written << " bytes";
    EXPECT_EQ(outcome, c.Outcome);
}

INSTANTIATE_TEST_SUITE_P(Blocks, LargeBlocks, testing::ValuesIn(Cases), ziptest::NameByLabel());

} // namespace
