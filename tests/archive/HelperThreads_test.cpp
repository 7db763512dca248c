// The helper threads of decoding may only make a run faster: work the run
// never takes is not done, what a helper thread meets reaches the decoder,
// and a thread that cannot start leaves the run to the decoder alone.

#include "archive/ChunkDecodeAhead.h"
#include "archive/ItemPrefetch.h"
#include "support/ExtractionFixture.h"
#include "support/HexText.h"
#include "tests/common/ZipWriter.h"
#include "tests/common/ZipWriterExtras.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <vector>
#include <zlib.h>

namespace {

using archivetest::FileItem;
using archivetest::FolderItem;
using archivetest::HexText;
using archivetest::TExtraction;

constexpr std::size_t KiB = 1024;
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
// refused by the confirmation handler make nothing) are not decoded ahead,
// however many share one large local header: at most the one item the run
// reaches next while another is written.
TEST(HelperThreadsTest, ItemsThatTheRunPassesByAreNotDecodedAhead) {
    for (const bool directories : {true, false}) {
        SCOPED_TRACE(directories ? "directory entries" : "refused files");
        TExtraction run(SharedHeaderArchive(300, directories).Bytes);
        run.Recorder.ConfirmAnswer = [](const std::u16string& name) {
            return !name.starts_with(u"skip");
        };
        run.Run();
        EXPECT_TRUE(run.Output("first.txt") == HexText(MiB + MiB / 2, 1));
        EXPECT_TRUE(run.Output("last.txt") == HexText(MiB, 2));
        EXPECT_EQ(run.Recorder.FailureErrors(), std::vector<int>{});
        EXPECT_EQ(std::filesystem::is_directory(run.Out() / "d1299"), directories);
        EXPECT_FALSE(std::filesystem::exists(run.Out() / "skip1299"));
        EXPECT_LE(run.Archiver.ItemsDecodedAhead(), 2u);
    }
}

// Deflated items of one chunk worth decoding ahead, a small one, and one of
// several chunks.
std::vector<ziptest::ZipItem> ItemsForEveryThread() {
    return {FileItem("a.txt", HexText(300 * KiB, 1), 8),
            FileItem("b.txt", HexText(300 * KiB, 2), 8), FileItem("small.txt", "a few bytes", 8),
            FileItem("chunks.txt", HexText(4 * MiB, 3), 8),
            FileItem("c.txt", HexText(300 * KiB, 4), 8)};
}

TEST(HelperThreadsTest, AThreadThatCannotStartLeavesTheRunToTheDecoder) {
    TExtraction run(ItemsForEveryThread());
    int tried = 0;
    run.Archiver.SetHelperThreadStarter([&tried](std::function<void()>) -> std::thread {
        ++tried;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    run.Run();
    EXPECT_GE(tried, 1);
    EXPECT_EQ(run.Recorder.FailureErrors(), std::vector<int>{});
    for (const ziptest::ZipItem& item : ItemsForEveryThread()) {
        EXPECT_TRUE(run.Output(item.Name) == item.Data) << item.Name;
    }
    EXPECT_EQ(run.Archiver.ItemsDecodedAhead(), 0u);
    EXPECT_EQ(run.Archiver.ProcessedCount, 5);
}

// The same items with the threads: they are used, and give the same.
TEST(HelperThreadsTest, TheThreadsGiveWhatTheDecoderGivesAlone) {
    TExtraction run(ItemsForEveryThread());
    run.Run();
    EXPECT_EQ(run.Recorder.FailureErrors(), std::vector<int>{});
    for (const ziptest::ZipItem& item : ItemsForEveryThread()) {
        EXPECT_TRUE(run.Output(item.Name) == item.Data) << item.Name;
    }
}

// A gate that holds the helper thread inside a read until opened.
class TGate {
public:
    void Enter() {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void WaitUntilEntered() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

TItemDataInfo InfoOf(const ziptest::ZipImage& image, std::size_t index) {
    const std::size_t at = image.CentralHeaders[index];
    TItemDataInfo info;
    info.Method = image.Get16(at + ziptest::central::Method);
    info.Crc32 = image.Get32(at + ziptest::central::Crc);
    info.CompressedSize = image.Get32(at + ziptest::central::CompressedSize);
    info.UncompressedSize = image.Get32(at + ziptest::central::UncompressedSize);
    info.UncompressedSize32 = static_cast<std::uint32_t>(info.UncompressedSize);
    return info;
}

// While the thread is busy with an item the run went past, the next item is
// not queued behind it: the decoder gets nothing at once and decodes the item
// itself, and the thread never reads it.
TEST(HelperThreadsTest, TheNextItemNeverWaitsBehindWorkOnAnother) {
    ziptest::ZipSpec layout;
    layout.Items = {FileItem("a.txt", HexText(300 * KiB, 1), 8),
                    FileItem("b.txt", HexText(300 * KiB, 2), 8)};
    const ziptest::ZipImage image = ziptest::BuildZip(layout);
    const auto a = static_cast<std::int64_t>(image.LocalHeaders[0]);
    const auto b = static_cast<std::int64_t>(image.LocalHeaders[1]);
    TGate gate;
    std::mutex readsLock;
    std::vector<std::int64_t> reads;
    TItemPrefetch prefetch(
        [&](std::span<std::uint8_t> into, std::int64_t offset) -> std::int64_t {
            {
                const std::lock_guard lock(readsLock);
                reads.push_back(offset);
            }
            if (offset == a) {
                gate.Enter();
            }
            const auto n =
                std::min<std::int64_t>(std::ssize(into), std::ssize(image.Bytes) - offset);
            std::copy_n(image.Bytes.begin() + offset, n, into.begin());
            return n;
        },
        StartThread);
    ASSERT_TRUE(TItemPrefetch::Suits(InfoOf(image, 0)));
    prefetch.Request(a, InfoOf(image, 0), image.CentralStart, std::nullopt);
    gate.WaitUntilEntered();
    prefetch.Request(b, InfoOf(image, 1), image.CentralStart, std::nullopt);
    const auto bData = static_cast<std::int64_t>(image.DataStarts[1]);
    EXPECT_FALSE(prefetch.Take(b, bData, InfoOf(image, 1).CompressedSize,
                               InfoOf(image, 1).UncompressedSize));
    gate.Open();
    prefetch.Stop();
    const std::lock_guard lock(readsLock);
    EXPECT_EQ(std::count(reads.begin(), reads.end(), b), 0);
    EXPECT_EQ(prefetch.Decoded(), 1u);
}

// Small items are decoded where they are read: a second read of the local
// header and a hand-over cost more than their decoding.
TEST(HelperThreadsTest, OnlyItemsWorthATurnOnTheThreadAreDecodedAhead) {
    TItemDataInfo item;
    item.Method = 8;
    item.UncompressedSize = 200;
    item.CompressedSize = 40;
    EXPECT_FALSE(TItemPrefetch::Suits(item));
    item.CompressedSize = 200 * KiB;
    item.UncompressedSize = 400 * KiB;
    EXPECT_TRUE(TItemPrefetch::Suits(item));
    item.Flags = 1; // encrypted
    EXPECT_FALSE(TItemPrefetch::Suits(item));
}

// What the chunk thread throws (here: no memory for the read) is thrown on
// the decoder's thread, where the same failure would have been met without
// the thread; the process goes on and the thread takes the next item.
TEST(HelperThreadsTest, AnExceptionOnTheChunkThreadIsThrownToTheDecoder) {
    const std::string data = ziptest::Incompressible(3 * MiB, 5);
    int reads = 0;
    bool fail = true;
    TChunkDecodeAhead ahead(
        [&](std::span<std::uint8_t> into, std::int64_t offset) -> std::int64_t {
            if (++reads == 2 && fail) {
                throw std::bad_alloc();
            }
            const auto n = std::min<std::int64_t>(std::ssize(into), std::ssize(data) - offset);
            std::copy_n(data.begin() + offset, n, into.begin());
            return n;
        },
        StartThread);
    TZlibInflater inflater(TZlibInflater::THeader::Synthesised);
    const TChunkDecodeAhead::TPlan plan{0, std::ssize(data), false, 1, std::nullopt};
    const auto takeAll = [&] {
        std::string taken;
        for (int chunk = 0; chunk < 3; ++chunk) {
            for (TChunkDecodeAhead::TStep step = ahead.Next();
                 step.Kind != TChunkDecodeAhead::TStepKind::ChunkEnd; step = ahead.Next()) {
                EXPECT_EQ(step.Kind, TChunkDecodeAhead::TStepKind::Part);
                taken.append(step.Bytes.begin(), step.Bytes.end());
            }
        }
        return taken;
    };
    ASSERT_TRUE(ahead.Begin(plan, inflater));
    EXPECT_THROW(takeAll(), std::bad_alloc);
    ahead.End();
    fail = false;
    ASSERT_TRUE(ahead.Begin(plan, inflater));
    EXPECT_TRUE(takeAll() == data);
    ahead.End();
}

} // namespace
