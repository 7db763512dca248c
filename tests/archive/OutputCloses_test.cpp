// Output files closed off the run's thread, as the run does once a close has
// been slow (a scanner reading each new file): a failed close still fails its
// item, between items and before the run ends; a repeated name waits for the
// first file's close; and however a run ends, no file of it is left open.

#include "platform/CodePages.h"
#include "support/CloseHook.h"
#include "support/ExtractionFixture.h"
#include "tests/common/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using archivetest::FileItem;
using archivetest::ScannerDelay;
using archivetest::TCloseHook;
using archivetest::TEventRecord;
using archivetest::TExtraction;
using ziptest::ZipItem;
using Lines = std::vector<std::string>;
using std::chrono::milliseconds;

std::string TextOf(const std::string& name) {
    return "the text of " + name + "\r\n";
}

// a.txt, b.txt, ... each with its own text.
std::vector<ZipItem> Items(int count) {
    std::vector<ZipItem> items;
    for (int i = 0; i < count; ++i) {
        const std::string name = std::string(1, static_cast<char>('a' + i)) + ".txt";
        items.push_back(FileItem(name, TextOf(name), i % 2 == 0 ? 8 : 0));
    }
    return items;
}

// Every output file's close takes a scanner's time; the closes of the names
// given fail the first time.
TCloseHook::TRule Scanner(std::set<std::string> failing = {}) {
    TCloseHook::TRule rule;
    rule.Delay = [](const std::string& name) {
        return name == "archive.zip" ? milliseconds(0) : ScannerDelay;
    };
    rule.Fails = [failing](const std::string& name, int earlier) {
        return earlier == 0 && (failing.count(name) > 0 || failing.count("*") > 0);
    };
    return rule;
}

bool StartsWith(const std::string& line, std::string_view start) {
    return line.rfind(start, 0) == 0;
}

// A failed close is reported as a "diskfull" line, then (unless that
// cancelled) a "failure 19" line: after its item's own events and between
// two items, never inside one, and before the run's end.
void ExpectReportsBetweenItems(const Lines& trace) {
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "overall end 100.0");
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (!StartsWith(trace[i], "diskfull")) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "report at line " << i);
        ASSERT_GT(i, 0u);
        const std::string& before = trace[i - 1];
        EXPECT_TRUE(StartsWith(before, "file end") || StartsWith(before, "failure 19") ||
                    StartsWith(before, "diskfull"))
            << before;
        const std::size_t after =
            i + 1 < trace.size() && StartsWith(trace[i + 1], "failure 19") ? i + 2 : i + 1;
        ASSERT_LT(after, trace.size());
        EXPECT_TRUE(StartsWith(trace[after], "confirm") || StartsWith(trace[after], "diskfull") ||
                    trace[after] == "overall end 100.0")
            << trace[after];
        if (after == i + 2) {
            const std::string name = trace[i + 1].substr(std::string("failure 19 ").size());
            const auto end = std::find(trace.begin(), trace.end(), "file end 100.0 " + name);
            EXPECT_LT(end - trace.begin(), static_cast<std::ptrdiff_t>(i)) << name;
        }
    }
}

// What is on disk is whole: every file there has its item's text, and none is held open.
std::size_t ExpectWholeFiles(const TExtraction& run) {
    std::size_t present = 0;
    for (const ZipItem& item : Items(26)) {
        const std::string text = run.Output(item.Name);
        if (text != "<missing>") {
            EXPECT_EQ(text, item.Data) << item.Name;
            ++present;
        }
    }
    EXPECT_EQ(archivetest::OpenFilesBelow(run.Out().string()), Lines{});
    return present;
}

struct TFailedCloseCase {
    std::string Label;
    std::set<std::string> Failing; // "*" for every file
    bool DiskFullCancels = false;
    TZFAction Answer = fxaIgnore;
    Lines Failures; // the items of the failure events, in order
    Lines Missing;  // outputs that are not there afterwards
    bool Cancelled = false;

    friend void PrintTo(const TFailedCloseCase& row, std::ostream* out) { *out << row.Label; }
};

const TFailedCloseCase FailedCloseCases[] = {
    {"the first close, which the run makes itself",
     {"a.txt"},
     false,
     fxaIgnore,
     {"a.txt"},
     {"a.txt"}},
    {"a later close", {"c.txt"}, false, fxaIgnore, {"c.txt"}, {"c.txt"}},
    {"every close",
     {"*"},
     false,
     fxaIgnore,
     {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"},
     {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt"}},
    {"a later close, written again on Retry", {"c.txt"}, false, fxaRetry, {"c.txt"}, {}},
    {"a later close, answered Abort", {"c.txt"}, false, fxaAbort, {"c.txt"}, {"c.txt"}},
    {"a later close, which the full disk cancels", {"c.txt"}, true, fxaIgnore, {}, {"c.txt"}, true},
};

class AFailedClose : public testing::TestWithParam<TFailedCloseCase> {};

TEST_P(AFailedClose, FailsItsItemBetweenItemsBeforeTheRunEnds) {
    const TFailedCloseCase& c = GetParam();
    TExtraction run(Items(6));
    run.Recorder.DiskFullCancels = [&c] { return c.DiskFullCancels; };
    int answers = 0;
    run.Recorder.FailureAnswer = [&](const TEventRecord&) {
        return answers++ == 0 ? c.Answer : fxaIgnore;
    };
    {
        const TCloseHook scanner(Scanner(c.Failing));
        run.Run();
    }
    std::vector<std::string> failed;
    for (const TEventRecord& e : run.Recorder.Of("failure")) {
        EXPECT_EQ(e.NativeError, 19);
        const std::string name = codepages::WideToUtf8(e.Name);
        EXPECT_EQ(codepages::WideToUtf8(e.Message), "Archiver: Cannot create file \"" +
                                                        (run.Out() / name).string() +
                                                        "\" - Native error: 00019");
        failed.push_back(name);
    }
    EXPECT_EQ(failed, c.Failures);
    EXPECT_EQ(run.Recorder.Of("diskfull").size(), c.Cancelled ? 1u : c.Failures.size());
    EXPECT_EQ(run.Archiver.CancelRequested(), c.Cancelled);
    for (const std::string& name : c.Missing) {
        EXPECT_EQ(run.Output(name), "<missing>") << name;
    }
    const Lines trace = run.Trace();
    ExpectReportsBetweenItems(trace);
    // A file that failed to close is no longer counted as processed.
    EXPECT_EQ(ExpectWholeFiles(run), static_cast<std::size_t>(run.Archiver.ProcessedCount()));
    if (c.Answer == fxaRetry) {
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "confirm c.txt"), 2);
        EXPECT_EQ(run.Archiver.ProcessedCount(), 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Closes, AFailedClose, testing::ValuesIn(FailedCloseCases),
                         ziptest::NameByLabel());

// An item name that comes twice: the second item replaces the first's file
// once it is closed, and the first's failed close removes only its own file.
TEST(RepeatedItemName, WaitsForTheFirstFilesClose) {
    for (const bool firstFails : {false, true}) {
        SCOPED_TRACE(firstFails ? "the first close fails" : "the first close succeeds");
        TExtraction run({FileItem("first.txt", "first"), FileItem("same.txt", "one"),
                         FileItem("other.txt", "other"), FileItem("same.txt", "two")});
        run.Recorder.DiskFullCancels = [] { return false; };
        TCloseHook::TRule rule = Scanner();
        rule.Delay = [](const std::string& name) {
            return name == "same.txt" ? milliseconds(200) : ScannerDelay;
        };
        rule.Fails = [firstFails](const std::string& name, int earlier) {
            return firstFails && name == "same.txt" && earlier == 0;
        };
        {
            const TCloseHook scanner(rule);
            run.Run();
        }
        EXPECT_EQ(run.Output("same.txt"), "two");
        EXPECT_EQ(run.Recorder.FailureErrors(),
                  firstFails ? std::vector<int>{19} : std::vector<int>{});
        EXPECT_EQ(run.Archiver.ProcessedCount(), firstFails ? 3 : 4);
        EXPECT_EQ(archivetest::OpenFilesBelow(run.Out().string()), Lines{});
    }
}

struct TRunEndCase {
    std::string Label;
    std::function<void(TExtraction&)> Arrange;
    bool Throws = false;

    friend void PrintTo(const TRunEndCase& row, std::ostream* out) { *out << row.Label; }
};

bool StartOf(const TEventRecord& e, std::u16string_view name) {
    return e.Event == "file" && e.Phase == ppStart && e.Name == name;
}

const TRunEndCase RunEndCases[] = {
    {"the run's end", [](TExtraction&) {}},
    {"a cancel",
     [](TExtraction& run) {
         run.Recorder.CancelAt = [](const TEventRecord& e) { return StartOf(e, u"p.txt"); };
     }},
    {"an Abort",
     [](TExtraction& run) {
         run.Recorder.FailureAnswer = [](const TEventRecord&) { return fxaAbort; };
         run.Archiver.OnExtractFile = [](TZFBaseArchiver&, std::u16string& name, std::uint32_t&,
                                         const std::string&) {
             if (name == u"p.txt") {
                 name = u"p.txt\\"; // no file can be made at a name ending in a separator
             }
         };
     }},
    {"the archive closed by a handler",
     [](TExtraction& run) {
         run.Recorder.CancelAt = [&run](const TEventRecord& e) {
             if (StartOf(e, u"p.txt")) {
                 run.Archiver.CloseArchive();
             }
             return false;
         };
     }},
    {"a handler's own exception",
     [](TExtraction& run) {
         run.Recorder.CancelAt = [](const TEventRecord& e) {
             if (StartOf(e, u"p.txt")) {
                 throw std::runtime_error("the handler's own failure");
             }
             return false;
         };
     },
     true},
};

class EveryWayARunEnds : public testing::TestWithParam<TRunEndCase> {};

TEST_P(EveryWayARunEnds, WaitsForItsCloses) {
    TExtraction run(Items(20));
    GetParam().Arrange(run);
    TCloseHook::TRule rule = Scanner();
    rule.Delay = [](const std::string& name) {
        return name == "archive.zip" ? milliseconds(0) : milliseconds(10);
    };
    {
        const TCloseHook scanner(rule);
        if (GetParam().Throws) {
            EXPECT_THROW(run.Run(), std::runtime_error);
        } else {
            run.Run();
        }
        // Every file left is whole and closed by the time the run returns.
        EXPECT_GE(ExpectWholeFiles(run), 15u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, EveryWayARunEnds, testing::ValuesIn(RunEndCases),
                         ziptest::NameByLabel());

} // namespace
