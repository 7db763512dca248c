// Closing (or opening) the archive from one of the run's own handlers: the
// run still holds the archive's stream and directory, so the close waits for
// the run to return; the run ends as a cancelled one does, and nothing is
// read from a freed stream (run these under AddressSanitizer).

#include "archive/MemoryStream.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "support/ExtractionFixture.h"
#include "tests/common/CaseName.h"
#include "tests/common/ZipWriterExtras.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using archivetest::FileItem;
using archivetest::TEventRecord;
using archivetest::TExtraction;
using Lines = std::vector<std::string>;

const std::string Text = "Sendara 23_24\r\n";
const std::string Big = ziptest::Incompressible(3 * 1048576);

// first.txt, big.bin (stored, three chunks), bad.txt (wrong CRC-32), last.txt.
std::string Archive() {
    ziptest::ZipSpec layout;
    layout.Items = {FileItem("first.txt", Text), FileItem("big.bin", Big),
                    FileItem("bad.txt", Text, 8), FileItem("last.txt", Text, 8)};
    ziptest::ZipImage image = ziptest::BuildZip(layout);
    image.Put32(image.CentralHeaders[2] + ziptest::central::Crc, 0x1234);
    return image.Bytes;
}

struct TCloseCase {
    std::string Label;
    // The event (as the recorder names it) whose handler closes the archive.
    std::function<bool(const TEventRecord&)> At;
    Lines Written; // the items on disk afterwards
    std::size_t Failures = 0;

    friend void PrintTo(const TCloseCase& row, std::ostream* out) { *out << row.Label; }
};

bool Is(const TEventRecord& e, const char* event, TZFProgressPhase phase,
        std::u16string_view name) {
    return e.Event == event && e.Phase == phase && e.Name == name;
}

const TCloseCase CloseCases[] = {
    {"overall start", [](const TEventRecord& e) { return e.Event == "overall"; }, {}},
    {"file start",
     [](const TEventRecord& e) { return Is(e, "file", ppStart, u"big.bin"); },
     {"first.txt"}},
    {"extract event",
     [](const TEventRecord& e) { return e.Event == "extract" && e.Name == u"big.bin"; },
     {"first.txt"}},
    {"file progress in the middle of an item",
     [](const TEventRecord& e) { return Is(e, "file", ppProcess, u"big.bin") && e.Progress > 30; },
     {"first.txt"}},
    {"overall progress in the middle of an item",
     [](const TEventRecord& e) {
         return e.Event == "overall" && e.Phase == ppProcess && e.Progress > 30 && e.Progress < 45;
     },
     {"first.txt"}},
    {"file end",
     [](const TEventRecord& e) { return Is(e, "file", ppEnd, u"big.bin"); },
     {"big.bin", "first.txt"}},
    {"failure event",
     [](const TEventRecord& e) { return e.Event == "failure"; },
     {"big.bin", "first.txt"},
     1},
    {"overall end",
     [](const TEventRecord& e) { return Is(e, "overall", ppEnd, u""); },
     {"big.bin", "first.txt", "last.txt"},
     1},
};

class ArchiveClosedDuringARun : public testing::TestWithParam<TCloseCase> {};

TEST_P(ArchiveClosedDuringARun, TakesEffectWhenTheRunReturns) {
    TExtraction run(Archive());
    run.Archiver.ExtractCorruptedFiles = false;
    bool closed = false;
    auto closeAt = [&](const TEventRecord& event) {
        if (!closed && GetParam().At(event)) {
            closed = true;
            run.Archiver.CloseArchive();
            // Closed for its callers at once; a second close changes nothing.
            EXPECT_FALSE(run.Archiver.ArchiveOpen);
            run.Archiver.CloseArchive();
            EXPECT_THROW(run.Archiver.ExtractFiles(), EZFException);
        }
    };
    run.Recorder.CancelAt = [&](const TEventRecord& event) {
        closeAt(event);
        return false; // the handler does not cancel: the close alone ends the run
    };
    run.Archiver.OnExtractFile = [&](TZFBaseArchiver&, std::u16string& name, std::uint32_t&,
                                     const std::string&) {
        TEventRecord record;
        record.Event = "extract";
        record.Name = name;
        run.Recorder.Events.push_back(record);
        closeAt(run.Recorder.Events.back());
    };
    run.Recorder.FailureAnswer = [&](const TEventRecord& event) {
        const bool before = closed;
        closeAt(event);
        // A retry of a closed archive's item is not made.
        return closed && !before ? fxaRetry : fxaIgnore;
    };
    EXPECT_NO_THROW(run.Run());
    ASSERT_TRUE(closed);
    EXPECT_FALSE(run.Archiver.ArchiveOpen);
    EXPECT_EQ(run.Archiver.DirManager(), nullptr);
    EXPECT_EQ(run.Archiver.ArchiveStream(), nullptr);
    EXPECT_TRUE(run.Archiver.CancelRequested());
    Lines written;
    for (const std::string& path : run.Tree()) {
        if (path.starts_with("out/")) {
            written.push_back(path.substr(4));
        }
    }
    EXPECT_EQ(written, GetParam().Written);
    EXPECT_EQ(run.Recorder.Of("failure").size(), GetParam().Failures);
    // The component opens again as ever.
    run.Archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
    EXPECT_EQ(run.Archiver.DirManager()->Directory.Count(), 4);
}

INSTANTIATE_TEST_SUITE_P(Handlers, ArchiveClosedDuringARun, testing::ValuesIn(CloseCases),
                         ziptest::NameByLabel());

// A run started by a handler shares the archive with the run around it: a
// close inside it waits for the outer run too.
TEST(ArchiveClosedDuringARunTest, ACloseInANestedRunWaitsForTheOuterRun) {
    TExtraction run(Archive());
    int depth = 0;
    run.Recorder.CancelAt = [&](const TEventRecord& event) {
        if (event.Event == "file" && event.Phase == ppEnd && event.Name == u"first.txt") {
            if (depth == 0) {
                ++depth;
                run.Archiver.ExtractFiles();
                --depth;
            } else {
                run.Archiver.CloseArchive();
            }
        }
        return false;
    };
    EXPECT_NO_THROW(run.Run());
    EXPECT_EQ(run.Archiver.DirManager(), nullptr);
    EXPECT_EQ(run.Output("first.txt"), Text);
    EXPECT_EQ(run.Output("big.bin"), "<missing>");
}

// An item decoded on its own (outside a run) whose progress handler closes
// the archive stops at that point and leaves the close for its return.
TEST(ArchiveClosedDuringARunTest, AnItemDecodedOnItsOwnStopsAtTheClose) {
    TExtraction run(Archive());
    run.Recorder.CancelAt = [&](const TEventRecord& event) {
        if (event.Event == "file" && event.Progress > 30) {
            run.Archiver.CloseArchive();
        }
        return false;
    };
    TMemoryStream output;
    EXPECT_NO_THROW(run.Archiver.ExtractItemToStream(1, output));
    EXPECT_LT(output.Data().size(), Big.size());
    EXPECT_EQ(run.Archiver.DirManager(), nullptr);
}

// Opening an archive replaces the stream and directory that the run reads:
// asked for from a handler, it is refused with the archive's error, which the
// run reports as the item's failure, and the run goes on.
TEST(ArchiveClosedDuringARunTest, AnOpenAskedForDuringARunIsRefused) {
    TExtraction run(Archive());
    int refused = 0;
    run.Recorder.CancelAt = [&](const TEventRecord& event) {
        if (refused == 0 && event.Event == "file" && event.Phase == ppProcess &&
            event.Name == u"big.bin" && event.Progress > 30) {
            try {
                run.Archiver.OpenArchive(TZFBaseArchiver::ModeReadShareDenyNone);
            } catch (const EZFException& error) {
                ++refused;
                EXPECT_EQ(error.NativeError(), 37);
            }
        }
        return false;
    };
    run.Run();
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(run.Archiver.ArchiveOpen);
    EXPECT_EQ(run.Output("big.bin"), Big);
    EXPECT_EQ(run.Output("last.txt"), Text);
}

} // namespace
