// The HTTP client's progress events on the real window: the size label's
// texts and the progress bar's values.
#include "app/qt/Program.h"
#include "tests/common/ScopedHomeLinux.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>
#include <vector>

namespace {

enum class TEvent { Begin, Work, End };

// The bar and the label after one event. Maximum 0: no total known, so the
// bar stays empty.
struct TStep {
    TEvent Event;
    std::int64_t Value; // expected length or count
    std::int32_t Maximum;
    std::int32_t Position;
    const char* SizeText;
};

struct TTransferCase {
    const char* Name;
    std::vector<TStep> Steps;
};

const TTransferCase TransferCases[] = {
    {"package_with_length",
     {{TEvent::Begin, 52'428'800, 52428, 0, "Transfiriendo: 52428"},
      {TEvent::Work, 1'000'000, 52428, 1000, "1000 de 52428 KB."},
      {TEvent::Work, 52'428'800, 52428, 52428, "52428 de 52428 KB."},
      {TEvent::End, 0, 52428, 0, "..."}}},
    // Chunked: no length, the label counts alone and the bar does not move.
    {"package_without_length",
     {{TEvent::Begin, 0, 0, 0, "..."},
      {TEvent::Work, 1'000'000, 0, 0, "1000 KB."},
      {TEvent::Work, 52'428'800, 0, 0, "52428 KB."},
      {TEvent::End, 0, 0, 0, "..."}}},
    // A length under 1000 bytes still names itself, as 0.
    {"sign_in_reply_of_300_bytes",
     {{TEvent::Begin, 300, 0, 0, "Transfiriendo: 0"},
      {TEvent::Work, 300, 0, 0, "0 KB."},
      {TEvent::End, 0, 0, 0, "..."}}},
    // Without a length the label keeps what the last transfer left there.
    {"no_length_keeps_the_label",
     {{TEvent::Begin, 5'000, 5, 0, "Transfiriendo: 5"},
      {TEvent::Work, 2'000, 5, 2, "2 de 5 KB."},
      {TEvent::Begin, 0, 0, 0, "2 de 5 KB."},
      {TEvent::Work, 2'500, 0, 0, "2 KB."}}},
};

class TransferHandlers : public ::testing::TestWithParam<TTransferCase> {
protected:
    void Raise(const TStep& step) {
        switch (step.Event) {
        case TEvent::Begin:
            program_.Handlers.HTTPWorkBegin(TWorkMode::wmRead, step.Value);
            break;
        case TEvent::Work:
            program_.Handlers.HTTPWork(TWorkMode::wmRead, step.Value);
            break;
        case TEvent::End:
            program_.Handlers.HTTPWorkEnd(TWorkMode::wmRead);
            break;
        }
    }

    const ScopedHome home_;
    TProgram program_;
    TForm1& form_ = program_.Form;
};

TEST_P(TransferHandlers, ShowTheSizeTextAndBarValueOfEachEvent) {
    const QProgressBar* bar = form_.ProgressBar1;
    int step = 0;
    for (const TStep& s : GetParam().Steps) {
        Raise(s);
        EXPECT_EQ(form_.lblSize->text().toStdString(), s.SizeText) << "step " << step;
        EXPECT_EQ(bar->value(), s.Position) << "step " << step;
        if (s.Maximum > 0) {
            EXPECT_EQ(bar->maximum(), s.Maximum) << "step " << step;
        } else {
            EXPECT_LE(bar->maximum(), 1) << "step " << step;
        }
        // Qt animates a bar whose range is empty; one without a total stays still.
        EXPECT_LT(bar->minimum(), bar->maximum()) << "step " << step;
        ++step;
    }
}

INSTANTIATE_TEST_SUITE_P(Transfers, TransferHandlers, ::testing::ValuesIn(TransferCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TPercentCase {
    double Progress;
    int Position;
};

// The extraction's overall progress, truncated toward zero.
TEST(ArchiverOverallProgress, SetsTheBarToTheWholePercent) {
    const ScopedHome home;
    TProgram program;
    program.Form.ProgressBar1->setRange(0, 100);
    for (const TPercentCase c : {TPercentCase{0.0, 0}, {37.9, 37}, {100.0, 100}}) {
        bool cancel = false;
        program.Handlers.ArchiverOverallProgress(program.Flow.Archiver, c.Progress, poExtract,
                                                 ppProcess, cancel);
        EXPECT_EQ(program.Form.ProgressBar1->value(), c.Position) << c.Progress;
        EXPECT_FALSE(cancel) << "the run is not cancelled while the window is open";
    }
}

} // namespace
