// A run over items of every kind of decoding (stored, inflated whole, held
// whole over several chunks, inflated by zlib chunk by chunk), failing ones
// among them, must give what decoding each item on its own gives, whatever
// came before it in the run.

#include "archive/MemoryStream.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "support/ExtractionFixture.h"
#include "support/HexText.h"
#include "tests/common/ZipWriter.h"
#include "tests/common/ZipWriterExtras.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using archivetest::FileItem;
using archivetest::HexText;
using archivetest::TExtraction;

std::string Numbered(int i, std::size_t repeat) {
    std::string text;
    for (std::size_t k = 0; k < repeat; ++k) {
        text += "item " + std::to_string(i) + " line " + std::to_string(k) + "\n";
    }
    return text;
}

// Deflated items of every kind a run meets: plain ones, one whose CRC is
// wrong, one with four stray bytes, one cut short, a stored one, one too
// large to be inflated whole and one read in several chunks.
ziptest::ZipImage MixedArchive() {
    ziptest::ZipSpec layout;
    for (int i = 0; i < 6; ++i) {
        layout.Items.push_back(FileItem("plain" + std::to_string(i) + ".txt", Numbered(i, 50), 8));
    }
    ziptest::ZipItem stray = FileItem("stray.txt", Numbered(7, 20), 8);
    stray.RawData = ziptest::Deflate(stray.Data) + "ZZZZ";
    layout.Items.push_back(stray);
    ziptest::ZipItem cut = FileItem("cut.txt", Numbered(8, 20), 8);
    const std::string whole = ziptest::Deflate(cut.Data);
    cut.RawData = whole.substr(0, whole.size() - 4);
    layout.Items.push_back(cut);
    layout.Items.push_back(FileItem("stored.txt", Numbered(9, 20)));
    layout.Items.push_back(FileItem("zeros.bin", std::string(6 * 1048576, '\0'), 8));
    layout.Items.push_back(FileItem("chunks.bin", ziptest::Incompressible(3 * 1048576), 8));
    layout.Items.push_back(FileItem("crc.txt", Numbered(10, 20), 8));
    layout.Items.push_back(FileItem("last.txt", Numbered(11, 20), 8));
    ziptest::ZipImage image = ziptest::BuildZip(layout);
    image.Put32(image.CentralHeaders[layout.Items.size() - 2] + ziptest::central::Crc, 0x1234);
    return image;
}

// Each item decoded on its own, outside a run: its bytes
// when it verifies, "<missing>" when it fails (a failed item leaves no file).
std::vector<std::string> EachAlone(TZipArchiver& archiver) {
    std::vector<std::string> outcomes;
    for (int i = 0; i < archiver.DirManager()->Directory.Count(); ++i) {
        TMemoryStream output;
        try {
            archiver.ExtractItemToStream(i, output);
            outcomes.push_back(output.Data());
        } catch (const EZFException&) {
            outcomes.push_back("<missing>");
        }
    }
    return outcomes;
}

std::vector<std::string> Written(const TExtraction& run) {
    std::vector<std::string> outcomes;
    for (int i = 0; i < run.Archiver.DirManager()->Directory.Count(); ++i) {
        const std::u16string_view name = run.Archiver.DirManager()->Directory.ItemAt(i).ItemName;
        outcomes.push_back(run.Output(std::string(name.begin(), name.end())));
    }
    return outcomes;
}

TEST(RunOutcomesTest, ARunWritesWhatEachItemGivesOnItsOwn) {
    TExtraction run(MixedArchive().Bytes);
    run.Run();
    const std::vector<std::string> written = Written(run);
    EXPECT_EQ(written, EachAlone(run.Archiver));
    EXPECT_EQ(written[0], Numbered(0, 50));
    EXPECT_EQ(run.Recorder.FailureErrors(), (std::vector<int>{8, 8, 8}));
    EXPECT_EQ(run.Archiver.ProcessedCount(), run.Archiver.SelectedCount() - 3);
}

TEST(RunOutcomesTest, ItemsSharingOneLocalHeaderEachGetItsData) {
    // Three directory entries point at the first item's data, with a stored
    // item between them.
    ziptest::ZipSpec layout;
    const std::string shared = Numbered(1, 40);
    layout.Items = {FileItem("a.txt", shared, 8), FileItem("b.txt", shared, 8),
                    FileItem("stored.txt", Numbered(2, 5)), FileItem("c.txt", shared, 8)};
    ziptest::ZipImage image = ziptest::BuildZip(layout);
    const auto first = static_cast<std::uint32_t>(image.LocalHeaders[0]);
    for (const std::size_t i : {std::size_t{1}, std::size_t{3}}) {
        image.Put32(image.CentralHeaders[i] + ziptest::central::LocalHeaderOffset, first);
    }
    TExtraction run(image.Bytes);
    run.Run();
    EXPECT_EQ(Written(run), (std::vector<std::string>{shared, shared, Numbered(2, 5), shared}));
}

TEST(RunOutcomesTest, ARunStartedBetweenItemsLeavesTheOuterRunWhole) {
    TExtraction run(MixedArchive().Bytes);
    run.Archiver.Options.OverwriteMode = omAlways;
    bool nested = false;
    run.Recorder.CancelAt = [&](const archivetest::TEventRecord& event) {
        if (!nested && event.Event == "file" && event.Phase == ppEnd &&
            event.Name == u"plain1.txt") {
            nested = true;
            run.Archiver.ExtractFiles();
        }
        return false;
    };
    run.Run();
    EXPECT_TRUE(nested);
    EXPECT_EQ(Written(run), EachAlone(run.Archiver));
}

constexpr std::size_t MiB = 1048576;

// Items that span several chunks, of every kind a run meets: whole
// ones (deflated and stored), a stream damaged in its middle, one cut short,
// three and four stray bytes, a wrong CRC and a declared size too small.
ziptest::ZipImage SeveralChunkArchive() {
    ziptest::ZipSpec layout;
    const auto deflatedWith = [](std::string name, std::string data, auto&& change) {
        ziptest::ZipItem item = FileItem(std::move(name), std::move(data), 8);
        std::string raw = ziptest::Deflate(item.Data);
        change(raw);
        item.RawData = raw;
        return item;
    };
    layout.Items.push_back(FileItem("deflated.txt", HexText(5 * MiB, 1), 8));
    layout.Items.push_back(FileItem("stored.bin", ziptest::Incompressible(3 * MiB, 2)));
    layout.Items.push_back(deflatedWith("damaged.txt", HexText(5 * MiB, 3), [](std::string& raw) {
        for (std::size_t i = 0; i < 64; ++i) {
            raw[raw.size() / 2 + i] ^= 0x5A;
        }
    }));
    layout.Items.push_back(deflatedWith("cut.txt", HexText(5 * MiB, 4),
                                        [](std::string& raw) { raw.resize(raw.size() * 3 / 4); }));
    layout.Items.push_back(
        deflatedWith("stray3.txt", HexText(5 * MiB, 5), [](std::string& raw) { raw += "ZZZ"; }));
    layout.Items.push_back(
        deflatedWith("stray4.txt", HexText(5 * MiB, 6), [](std::string& raw) { raw += "ZZZZ"; }));
    layout.Items.push_back(FileItem("crc.txt", HexText(5 * MiB, 7), 8));
    layout.Items.push_back(FileItem("oversize.txt", HexText(5 * MiB, 8), 8));
    layout.Items.push_back(FileItem("last.txt", Numbered(12, 20), 8));
    ziptest::ZipImage image = ziptest::BuildZip(layout);
    image.Put32(image.CentralHeaders[6] + ziptest::central::Crc, 0x1234);
    image.Put32(image.CentralHeaders[7] + ziptest::central::UncompressedSize,
                static_cast<std::uint32_t>(5 * MiB - 100'000));
    return image;
}

TEST(RunOutcomesTest, ItemsOfSeveralChunksGiveWhatEachGivesOnItsOwn) {
    TExtraction run(SeveralChunkArchive().Bytes);
    run.Run();
    const std::vector<std::string> written = Written(run);
    EXPECT_EQ(written, EachAlone(run.Archiver));
    EXPECT_TRUE(written[0] == HexText(5 * MiB, 1));
    EXPECT_TRUE(written[1] == ziptest::Incompressible(3 * MiB, 2));
    EXPECT_TRUE(written[4] == HexText(5 * MiB, 5));
    for (const std::size_t failed : {2, 3, 5, 6, 7}) {
        EXPECT_EQ(written[failed], "<missing>") << failed;
    }
    EXPECT_EQ(run.Recorder.FailureErrors().size(), 5u);
}

// A run cancelled between two chunks of an item leaves the decoding ready for
// the next run, which writes everything.
TEST(RunOutcomesTest, ARunCancelledBetweenChunksLeavesTheNextRunWhole) {
    TExtraction run(SeveralChunkArchive().Bytes);
    run.Archiver.Options.OverwriteMode = omAlways;
    run.Recorder.CancelAt = [](const archivetest::TEventRecord& event) {
        return event.Event == "file" && event.Name == u"deflated.txt" && event.Progress > 30;
    };
    run.Run();
    EXPECT_EQ(run.Output("deflated.txt"), "<missing>");
    EXPECT_EQ(run.Output("stored.bin"), "<missing>");
    run.Recorder.CancelAt = [](const archivetest::TEventRecord&) { return false; };
    run.Run();
    EXPECT_EQ(Written(run), EachAlone(run.Archiver));
}

} // namespace
