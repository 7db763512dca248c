// What a run reads of the archive: only the data of the items it writes, each
// from its own place, whatever a handler does between two chunks.

#include "archive/MemoryStream.h"
#include "archive/ZFDirManager.h"
#include "support/CountingStream.h"
#include "support/ExtractionFixture.h"
#include "support/HexText.h"
#include "tests/common/ZipWriter.h"
#include "tests/common/ZipWriterExtras.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using archivetest::FileItem;
using archivetest::FolderItem;
using archivetest::HexText;
using archivetest::TExtraction;

constexpr std::size_t MiB = 1048576;

std::uint32_t CrcOf(const std::string& data) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// first.txt, then count entries that all point at first.txt's local header
// with its method, sizes and CRC (directory entries, or files named skipNNN),
// then last.txt.
ziptest::ZipImage SharedHeaderArchive(int count, bool directories) {
    const std::string shared = HexText(MiB + MiB / 2, 1);
    std::vector<ziptest::ZipItem> items{FileItem("first.txt", shared, 8)};
    for (int i = 0; i < count; ++i) {
        const std::string number = std::to_string(1000 + i);
        items.push_back(directories ? FolderItem("d" + number + "/")
                                    : FileItem("skip" + number, ""));
    }
    items.push_back(FileItem("last.txt", HexText(MiB, 2), 8));
    ziptest::ZipSpec layout;
    layout.Items = items;
    ziptest::ZipImage image = ziptest::BuildZip(layout);
    const std::size_t first = image.CentralHeaders[0];
    for (int i = 1; i <= count; ++i) {
        const std::size_t at = image.CentralHeaders[static_cast<std::size_t>(i)];
        image.Put16(at + ziptest::central::Method, 8);
        for (const std::size_t field :
             {ziptest::central::Crc, ziptest::central::CompressedSize,
              ziptest::central::UncompressedSize, ziptest::central::LocalHeaderOffset}) {
            image.Put32(at + field, image.Get32(first + field));
        }
    }
    EXPECT_EQ(image.Get32(first + ziptest::central::Crc), CrcOf(shared));
    return image;
}

// Entries that the run passes by (directory entries make only folders, files
// refused by the confirmation handler make nothing) cost no read of their
// data, however many share one large local header: the run reads less than
// the archive holds.
TEST(RunReadsTest, ItemsThatTheRunPassesByAreNotRead) {
    for (const bool directories : {true, false}) {
        SCOPED_TRACE(directories ? "directory entries" : "refused files");
        const ziptest::ZipImage image = SharedHeaderArchive(300, directories);
        TExtraction run(image.Bytes);
        std::int64_t read = 0;
        run.Archiver.OpenArchiveStream(
            std::make_unique<archivetest::TCountingStream>(image.Bytes, read));
        run.Recorder.ConfirmAnswer = [](const std::u16string& name) {
            return !name.starts_with(u"skip");
        };
        read = 0;
        run.Run();
        EXPECT_TRUE(run.Output("first.txt") == HexText(MiB + MiB / 2, 1));
        EXPECT_TRUE(run.Output("last.txt") == HexText(MiB, 2));
        EXPECT_EQ(run.Recorder.FailureErrors(), std::vector<int>{});
        EXPECT_EQ(std::filesystem::is_directory(run.Out() / "d1299"), directories);
        EXPECT_FALSE(std::filesystem::exists(run.Out() / "skip1299"));
        EXPECT_LE(read, std::ssize(image.Bytes));
    }
}

// A progress handler that decodes another item between two chunks of one
// (each spans several chunks, one stored and one deflated, so each needs its
// zlib stream and its place in the archive kept) leaves the first whole.
TEST(RunReadsTest, AnItemDecodedBetweenTwoChunksOfAnotherLeavesItWhole) {
    const std::string deflated = HexText(4 * MiB, 3);
    const std::string stored = ziptest::Incompressible(3 * MiB, 4);
    for (const std::u16string outer : {u"deflated.txt", u"stored.bin"}) {
        SCOPED_TRACE(std::string(outer.begin(), outer.end()));
        TExtraction run({FileItem("deflated.txt", deflated, 8), FileItem("stored.bin", stored)});
        const int other = outer == u"deflated.txt" ? 1 : 0;
        std::vector<std::string> inner;
        run.Recorder.CancelAt = [&](const archivetest::TEventRecord& event) {
            if (event.Event == "file" && event.Phase == ppProcess && event.Name == outer &&
                event.Progress > 0) {
                TMemoryStream output;
                run.Archiver.ExtractItemToStream(other, output);
                inner.push_back(output.Data());
            }
            return false;
        };
        run.Run();
        EXPECT_EQ(run.Recorder.FailureErrors(), std::vector<int>{});
        EXPECT_TRUE(run.Output("deflated.txt") == deflated);
        EXPECT_TRUE(run.Output("stored.bin") == stored);
        ASSERT_GE(inner.size(), 2u);
        for (const std::string& bytes : inner) {
            EXPECT_TRUE(bytes == (other == 0 ? deflated : stored));
        }
    }
}

} // namespace
