// What the run does when an item fails: the failure event and its answers,
// no partial output, a full disk, a cancel from a progress handler.

#include "platform/CodePages.h"
#include "support/CloseHook.h"
#include "support/ExtractionFixture.h"
#include "tests/common/ZipWriterExtras.h"

#include <gtest/gtest.h>

namespace {

using archivetest::FileItem;
using archivetest::TEventRecord;
using archivetest::TExtraction;
using ziptest::ZipItem;
using Lines = std::vector<std::string>;

const std::string Text = "Sendara 23_24\r\n";

// Stored data that does not match the recorded CRC-32.
ZipItem Corrupt(std::string name) {
    // RawData is what the archive really stores, while Data supplies the recorded values. The two
    // differ in the last digit, 24 against 25, and keep the same length, so the size check passes
    // and the CRC check alone rejects the item.
    ZipItem item = FileItem(std::move(name), Text);
    item.RawData = Text;
    item.Data = "Sendara 23_25\r\n"; // same size, other CRC
    return item;
}

TEST(ExtractionFailureTest, IgnoreGoesOnWithTheNextItemAndLeavesNoPartialFile) {
    TExtraction run({Corrupt("bad.txt"), FileItem("good.txt", Text)});
    run.Run();
    ASSERT_EQ(run.Recorder.FailureErrors(), (std::vector<int>{8}));
    EXPECT_EQ(run.Recorder.Of("failure")[0].Message,
              u"Archiver: Invalid size or check sum of file or unsupported compression format - "
              u"Native error: 00008");
    EXPECT_EQ(run.Recorder.Of("failure")[0].Name, u"bad.txt");
    EXPECT_EQ(run.Output("bad.txt"), "<missing>");
    EXPECT_EQ(run.Output("good.txt"), Text);
    // The failed item is left out of the count, yet the run still closes with its end event at
    // 100.
    EXPECT_EQ(run.Archiver.ProcessedCount(), 1);
    EXPECT_EQ(run.Trace().back(), "overall end 100.0");
}

TEST(ExtractionFailureTest, RetryRepeatsTheWholeAttemptWithItsEvents) {
    TExtraction run({Corrupt("bad.txt")});
    int answers = 0;
    // Answers 1 and 2 are a retry and answer 3 is to ignore, which makes three attempts in all.
    // Without the change to ignore, the same damaged data would fail again on each retry and the
    // run would not end.
    run.Recorder.FailureAnswer = [&answers](const TEventRecord&) {
        return ++answers < 3 ? fxaRetry : fxaIgnore;
    };
    run.Run();
    // The failure comes after the process events because the CRC can be judged once the data has
    // been decoded. A failed attempt has no "file end" line, and a retry starts over from the
    // confirmation.
    const Lines attempt = {"confirm bad.txt",     "file start 0.0 bad.txt",
                           "extract bad.txt",     "file process 0.0 bad.txt",
                           "overall process 0.0", "failure 8 bad.txt"};
    // The overall start and end frame the attempts and are not repeated by a retry: 1 + 3 * 6 + 1
    // = 20 lines are expected.
    Lines expected = {"overall start 0.0"};
    for (int i = 0; i < 3; ++i) {
        expected.insert(expected.end(), attempt.begin(), attempt.end());
    }
    expected.push_back("overall end 100.0");
    EXPECT_EQ(run.Trace(), expected);
    EXPECT_EQ(run.Output("bad.txt"), "<missing>");
}

// Abort is not reported to the caller as an exception. It stops the run before good.txt is tried,
// but unlike a cancel at the start it still lets the overall end event fire.
TEST(ExtractionFailureTest, AbortEndsTheRunWithItsEndEvent) {
    TExtraction run({Corrupt("bad.txt"), FileItem("good.txt", Text)});
    run.Recorder.FailureAnswer = [](const TEventRecord&) { return fxaAbort; };
    EXPECT_NO_THROW(run.Run());
    EXPECT_EQ(run.Output("good.txt"), "<missing>");
    EXPECT_EQ(run.Trace().back(), "overall end 100.0");
    EXPECT_EQ(run.Archiver.ProcessedCount(), 0);
}

TEST(ExtractionFailureTest, DamagedItemsAreWrittenWhenAskedFor) {
    TExtraction run({Corrupt("bad.txt")});
    run.Archiver.ExtractCorruptedFiles = true;
    run.Run();
    EXPECT_TRUE(run.Recorder.FailureErrors().empty());
    // The output is the stored text ending in 24, not the Data text that the recorded CRC belongs
    // to.
    EXPECT_EQ(run.Output("bad.txt"), Text);
}

TEST(ExtractionFailureTest, Deflate64FailsTheItemAndDeletesItsOutput) {
    // The 9 is the ZIP method number of Deflate64. The data itself is ordinary Deflate, so the
    // refusal has to come from the recorded method and not from damaged bytes.
    ZipItem item = FileItem("d64.bin", Text, 9);
    item.RawData = ziptest::Deflate(Text);
    TExtraction run({item});
    run.Run();
    ASSERT_EQ(run.Recorder.FailureErrors(), (std::vector<int>{55}));
    EXPECT_EQ(run.Recorder.Of("failure")[0].Message,
              u"Deflate64 compression method is not supported - Native error: 00055");
    EXPECT_EQ(run.Output("d64.bin"), "<missing>");
}

TEST(ExtractionFailureTest, AnItemFarLargerThanDeclaredLeavesNothing) {
    // The headers declare 1024 bytes, but the Deflate stream expands to 100 MiB, 102400 times as
    // much. Decoding must stop on the excess rather than write it all out and compare sizes
    // afterwards.
    ZipItem bomb = FileItem("bomb.bin", std::string(1024, 'x'), 8);
    bomb.RawData = ziptest::Deflate(std::string(100 * 1048576, 'x'));
    TExtraction run({bomb});
    run.Run();
    EXPECT_EQ(run.Recorder.FailureErrors(), (std::vector<int>{8}));
    EXPECT_EQ(run.Output("bomb.bin"), "<missing>");
    // Its start and the first chunk's progress: decoding stopped inside that chunk.
    EXPECT_EQ(run.Recorder.Of("file").size(), 2u);
}

TEST(ExtractionFailureTest, ACancelAtTheStartEndsTheRunWithoutItsEndEvent) {
    TExtraction run({FileItem("a.txt", Text)});
    // The first event in this phase is the overall start, so the cancel takes effect before any
    // item is confirmed. This is the case in which the closing overall event is left out; a later
    // cancel, as in the next test, still gets it.
    run.Recorder.CancelAt = [](const TEventRecord& e) { return e.Phase == ppStart; };
    run.Run();
    EXPECT_EQ(run.Trace(), (Lines{"overall start 0.0"}));
    EXPECT_EQ(run.Output("a.txt"), "<missing>");
}

TEST(ExtractionFailureTest, ACancelWhileDecodingDeletesTheItemAndEndsTheRun) {
    TExtraction run({FileItem("a.txt", Text), FileItem("b.txt", Text)});
    // The first match is "file process 0.0 a.txt". From there the overall progress line is
    // dropped, but the file and the run still get their end events, so handlers that pair start
    // with end stay balanced. The partial a.txt is deleted and b.txt is not even offered for
    // confirmation.
    run.Recorder.CancelAt = [](const TEventRecord& e) { return e.Phase == ppProcess; };
    run.Run();
    EXPECT_EQ(run.Trace(),
              (Lines{"overall start 0.0", "confirm a.txt", "file start 0.0 a.txt", "extract a.txt",
                     "file process 0.0 a.txt", "file end 100.0 a.txt", "overall end 100.0"}));
    EXPECT_EQ(run.Output("a.txt"), "<missing>");
    EXPECT_TRUE(run.Recorder.FailureErrors().empty());
}

TEST(ExtractionFailureTest, AnItemNotConfirmedIsSkippedAndNotCounted) {
    TExtraction run({FileItem("a.txt", Text), FileItem("b.txt", Text)});
    run.Recorder.ConfirmAnswer = [](const std::u16string& name) { return name != u"a.txt"; };
    run.Run();
    EXPECT_EQ(run.Output("a.txt"), "<missing>");
    EXPECT_EQ(run.Output("b.txt"), Text);
    EXPECT_EQ(run.Archiver.ProcessedCount(), 1);
}

TEST(ExtractionFailureTest, TheDiskFullEventMayAskForTheWriteAgain) {
    // A destination that takes the first write only in part, then all of it.
    class TFlakyStream final : public TStream {
    public:
        std::int64_t Read(void*, std::int64_t) override { return 0; }
        std::int64_t Write(const void*, std::int64_t count) override {
            const std::int64_t taken = Writes++ == 0 ? count / 2 : count;
            Pos += taken;
            Written += taken;
            return taken;
        }
        // The origin is ignored and the offset taken as an absolute position, so this stub suits
        // callers that seek from the beginning; a relative seek would land in the wrong place.
        std::int64_t Seek(std::int64_t offset, TSeekOrigin) override { return Pos = offset; }
        int Writes = 0;
        std::int64_t Pos = 0;
        std::int64_t Written = 0;
    };
    TExtraction run({FileItem("a.txt", Text)});
    // False means do not cancel, which turns the event into a request to repeat the write.
    run.Recorder.DiskFullCancels = [] { return false; };
    TFlakyStream destination;
    run.Archiver.ExtractItemToStream(0, destination);
    EXPECT_EQ(run.Recorder.Of("diskfull").size(), 1u);
    EXPECT_EQ(destination.Writes, 2);
    // Pos must end at 15. Sending all 15 bytes again without first going back over the 7 already
    // taken would leave it at 22.
    EXPECT_EQ(destination.Pos, static_cast<std::int64_t>(Text.size()));
}

// Every close of an output file fails, as a delayed write error does.
archivetest::TCloseHook::TRule FailingCloses() {
    archivetest::TCloseHook::TRule rule;
    // The archive is exempt by name, so that failing closes concern the output files and not the
    // input.
    rule.Fails = [](const std::string& name, int) { return name != "archive.zip"; };
    return rule;
}

TEST(ExtractionFailureTest, AFailedCloseIsAFullDiskAndLeavesNoFile) {
    TExtraction run({FileItem("first.txt", Text), FileItem("second.txt", Text)});
    {
        // The inner block ends the hook's life before the checks below look at the folder.
        const archivetest::TCloseHook failing(FailingCloses());
        run.Run();
    }
    // The recorder's default answer to a full disk is to cancel, so one event is seen and
    // second.txt is not reached. The destination folder remains, but no file in it.
    EXPECT_EQ(run.Recorder.Of("diskfull").size(), 1u);
    EXPECT_TRUE(run.Archiver.CancelRequested());
    EXPECT_TRUE(run.Recorder.FailureErrors().empty());
    EXPECT_EQ(run.Tree(), (Lines{"archive.zip", "out"}));
}

TEST(ExtractionFailureTest, AFailedCloseNotCancelledFailsTheItem) {
    TExtraction run({FileItem("first.txt", Text), FileItem("second.txt", Text)});
    // Declining the cancel lets the run go on. A close cannot be repeated like a write, so the
    // item fails with error 19 instead, and the second item then meets the same fate: two failures
    // and still no files.
    run.Recorder.DiskFullCancels = [] { return false; };
    {
        const archivetest::TCloseHook failing(FailingCloses());
        run.Run();
    }
    EXPECT_EQ(run.Recorder.FailureErrors(), (std::vector<int>{19, 19}));
    EXPECT_EQ(run.Tree(), (Lines{"archive.zip", "out"}));
}

} // namespace
