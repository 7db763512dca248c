// A directory rebuilt from the local headers of a sparse file over 4 GiB
// without a central directory: each item keeps the whole position of its
// local header, also where it does not fit in 32 bits, and decodes from there.

#include "archive/MemoryStream.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"
#include "platform/FileHandle.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ziptest::Le16;
using ziptest::Le32;

struct TPlacedItem {
    std::string Name;
    std::string Data;
    std::int64_t Offset; // of its local header
};

constexpr std::int64_t FourGib = std::int64_t{1} << 32;

// One below 4 GiB, one at 0xFFFFFFFF (the 32-bit field's "see the Zip64
// value"), one beyond; each with data of its own, so that an item read from
// another's position fails its CRC.
const std::vector<TPlacedItem> Items = {
    {"first.txt", "at the start\n", 0},
    {"below.txt", "just below 4 GiB\n", FourGib - 4096},
    {"unset.txt", "at 0xFFFFFFFF\n", FourGib - 1},
    {"beyond.txt", "beyond 4 GiB\n", FourGib + 1000},
};

std::string LocalHeaderAndData(const TPlacedItem& item) {
    const auto size = static_cast<std::uint32_t>(item.Data.size());
    return Le32(0x04034b50) + Le16(20) + Le16(0) + Le16(0) + Le16(0x6000) + Le16(0x5821) +
           Le32(ziptest::Crc32(item.Data)) + Le32(size) + Le32(size) +
           Le16(static_cast<std::uint16_t>(item.Name.size())) + Le16(0) + item.Name + item.Data;
}

TEST(LargeRebuild, ItemsBeyondFourGibKeepTheirWholeOffsets) {
    const ziptest::TempDir dir;
    const std::filesystem::path path = dir / "nodirectory.zip";
    {
        platform::TFileHandle file = platform::CreateFileForWriting(path.u16string());
        // Holes between the items; no central directory, no end record.
        ASSERT_TRUE(file.SetSize(FourGib + 4096));
        for (const TPlacedItem& item : Items) {
            const std::string bytes = LocalHeaderAndData(item);
            ASSERT_EQ(file.WriteAt(bytes.data(), std::ssize(bytes), item.Offset),
                      std::ssize(bytes));
        }
        ASSERT_TRUE(file.Close());
    }
    TZipArchiver archiver;
    archiver.FileName = path.u16string();
    archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    const TZFDirArray& directory = archiver.DirManager()->Directory;
    ASSERT_EQ(directory.Count(), std::ssize(Items));
    for (int i = 0; i < directory.Count(); ++i) {
        SCOPED_TRACE(Items[i].Name);
        const TDirEntry& entry = directory.ItemAt(i);
        EXPECT_EQ(entry.EffectiveLocalHeaderOffset(), Items[i].Offset);
        EXPECT_EQ(entry.EffectiveCompressedSize(), std::ssize(Items[i].Data));
        TMemoryStream output;
        try {
            archiver.ExtractItemToStream(i, output);
        } catch (const EZFException& error) {
            ADD_FAILURE() << error.what();
        }
        EXPECT_EQ(output.Data(), Items[i].Data);
    }
    archiver.CloseArchive();
    std::filesystem::remove(path);
}

} // namespace
