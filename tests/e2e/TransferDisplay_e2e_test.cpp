// The window's progress display driven by its own HTTP client over loopback:
// every event of a real transfer shows its size text and bar value.
#include "app/qt/Program.h"
#include "tests/common/ScopedHomeLinux.h"
#include "tests/common/TestHttpServer.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

using testhttp::TFraming;
using testhttp::TReply;

namespace {

// What the window showed right after one event.
struct TSeen {
    char Event; // 'B'egin, 'W'ork, 'E'nd
    // The number the event carried; the end event carries none and is noted with 0.
    std::int64_t Value;
    std::string SizeText;
    int Position;
    int Maximum;
};

// Drops the body, since the test looks only at the events and what the window shows for them.
class NullSink final : public THttpSink {
public:
    void Write(std::span<const char>) override {}
};

struct TDisplayCase {
    const char* Name;
    std::size_t BodySize;
    TFraming Framing;
    const char* BeginText; // the label after the begin event
    int Maximum;           // 0: no total, the bar stays empty
};

// Kilobytes here are 1000 bytes, cut to whole numbers: 52'428'800 / 1000 gives 52428. The 300
// bytes give 0, so that case has a known length but is checked like the chunked one, with a bar
// that does not move.
constexpr TDisplayCase DisplayCases[] = {
    {"package_with_length", 52'428'800, TFraming::ContentLength, "Transfiriendo: 52428", 52428},
    {"package_chunked", 52'428'800, TFraming::Chunked, "...", 0},
    {"sign_in_reply_of_300_bytes", 300, TFraming::ContentLength, "Transfiriendo: 0", 0},
};

class TransferDisplay : public ::testing::TestWithParam<TDisplayCase> {
protected:
    // Runs the window's own handler, then notes what the window shows.
    void Record() {
        auto note = [this](char event, std::int64_t value) {
            seen_.push_back({event, value, form_.lblSize->text().toStdString(),
                             form_.ProgressBar1->value(), form_.ProgressBar1->maximum()});
        };
        // The window's handlers are copied out before the fields are overwritten, and each new
        // handler keeps its copy. Without the copies the display would no longer be updated. The
        // window's handler runs before the note, so the note holds the state after the event.
        auto begin = program_.Flow.HTTP.OnWorkBegin;
        auto work = program_.Flow.HTTP.OnWork;
        auto end = program_.Flow.HTTP.OnWorkEnd;
        program_.Flow.HTTP.OnWorkBegin = [=](TWorkMode m, std::int64_t v) {
            begin(m, v);
            note('B', v);
        };
        program_.Flow.HTTP.OnWork = [=](TWorkMode m, std::int64_t v) {
            work(m, v);
            note('W', v);
        };
        program_.Flow.HTTP.OnWorkEnd = [=](TWorkMode m) {
            end(m);
            note('E', 0);
        };
    }

    // Order matters: program_ takes its addresses from server_, and form_ refers into program_.
    const ScopedHome home_;
    testhttp::TTestHttpServer server_;
    TProgram program_{{}, {server_.Url("sendara/"), server_.Url()}};
    TForm1& form_ = program_.Form;
    std::vector<TSeen> seen_;
};

TEST_P(TransferDisplay, EveryEventShowsItsSizeTextAndBarValue) {
    const TDisplayCase& c = GetParam();
    TReply reply = TReply::Text(std::string(c.BodySize, 'p'));
    reply.Framing = c.Framing;
    reply.ChunkSize = 65'536;
    server_.Reply(reply);
    // Must come before Get, or the events would pass without being noted.
    Record();
    NullSink sink;
    program_.Flow.HTTP.Get(server_.Url("sendara.zip"), sink);

    // A begin, at least one work event and an end; the index size() - 2 below relies on this.
    ASSERT_GE(seen_.size(), 3u);
    EXPECT_EQ(seen_.front().SizeText, c.BeginText);
    EXPECT_EQ(seen_.front().Position, 0);
    for (std::size_t i = 1; i + 1 < seen_.size(); ++i) {
        const TSeen& s = seen_[i];
        ASSERT_EQ(s.Event, 'W');
        // For example, 65'536 bytes show as "65 de 52428 KB." with the bar at 65, or as "65 KB."
        // without a total.
        const std::int64_t n = s.Value / 1000;
        if (c.Maximum > 0) {
            EXPECT_EQ(s.SizeText, std::to_string(n) + " de " + std::to_string(c.Maximum) + " KB.");
            EXPECT_EQ(s.Position, n);
        } else {
            EXPECT_EQ(s.SizeText, std::to_string(n) + " KB.");
            EXPECT_EQ(s.Position, 0) << "without a total the bar does not move";
        }
    }
    // The last work event must show the whole body. Comparing only the ending fits both forms,
    // "52428 de 52428 KB." and "52428 KB.".
    const std::string last = std::to_string(c.BodySize / 1000) + " KB.";
    EXPECT_TRUE(seen_[seen_.size() - 2].SizeText.ends_with(last))
        << seen_[seen_.size() - 2].SizeText;
    EXPECT_EQ(seen_.back().Event, 'E');
    EXPECT_EQ(seen_.back().SizeText, "...");
    EXPECT_EQ(seen_.back().Position, 0);
    if (c.Maximum > 0) {
        EXPECT_EQ(seen_.back().Maximum, c.Maximum) << "the maximum stays after the end";
    }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Transfers, TransferDisplay, ::testing::ValuesIn(DisplayCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
