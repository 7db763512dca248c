#include "app/TransferProgress.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The bar and the size label as the window shows them after each event.
struct TShown {
    std::int32_t Maximum = 0;
    std::int32_t Position = 0;
    std::string SizeText = "...";
    bool operator==(const TShown&) const = default;
};

void Apply(TShown& shown, const TProgressChange& change) {
    if (change.Maximum)
        shown.Maximum = *change.Maximum;
    if (change.Position)
        shown.Position = *change.Position;
    if (change.SizeText)
        shown.SizeText = *change.SizeText;
}

enum class TEvent { Begin, Work, End };
struct TStep {
    TEvent Event;
    std::int64_t Value; // expected length or count
    TShown After;
};

struct TTransferCase {
    const char* Name;
    std::vector<TStep> Steps;
};

const TTransferCase TransferCases[] = {
    {"package_with_length",
     {{TEvent::Begin, 52'428'800, {52428, 0, "Transfiriendo: 52428"}},
      {TEvent::Work, 1'000'000, {52428, 1000, "1000 de 52428 KB."}},
      {TEvent::Work, 52'428'800, {52428, 52428, "52428 de 52428 KB."}},
      {TEvent::End, 0, {52428, 0, "..."}}}},
    // Chunked: no length, so the bar stays empty and the label counts alone.
    {"package_without_length",
     {{TEvent::Begin, 0, {0, 0, "..."}},
      {TEvent::Work, 1'000'000, {0, 0, "1000 KB."}},
      {TEvent::Work, 52'428'800, {0, 0, "52428 KB."}},
      {TEvent::End, 0, {0, 0, "..."}}}},
    // A length under 1000 bytes still names itself, as 0.
    {"sign_in_reply_of_300_bytes",
     {{TEvent::Begin, 300, {0, 0, "Transfiriendo: 0"}},
      {TEvent::Work, 300, {0, 0, "0 KB."}},
      {TEvent::End, 0, {0, 0, "..."}}}},
    // The maximum of the last transfer stays for the next one without length.
    {"length_then_none",
     {{TEvent::Begin, 5'000, {5, 0, "Transfiriendo: 5"}},
      {TEvent::End, 0, {5, 0, "..."}},
      {TEvent::Begin, 0, {0, 0, "..."}},
      {TEvent::Work, 2'500, {0, 0, "2 KB."}}}},
};

class TransferProgressShows : public ::testing::TestWithParam<TTransferCase> {};

TEST_P(TransferProgressShows, TheSpecifiedTextsAndBarValues) {
    TTransferProgress progress;
    TShown shown;
    int step = 0;
    for (const TStep& s : GetParam().Steps) {
        switch (s.Event) {
        case TEvent::Begin:
            Apply(shown, progress.WorkBegin(s.Value));
            break;
        case TEvent::Work:
            Apply(shown, progress.Work(s.Value));
            break;
        case TEvent::End:
            Apply(shown, progress.WorkEnd());
            break;
        }
        EXPECT_EQ(shown.SizeText, s.After.SizeText) << "step " << step;
        EXPECT_EQ(shown.Maximum, s.After.Maximum) << "step " << step;
        EXPECT_EQ(shown.Position, s.After.Position) << "step " << step;
        ++step;
    }
}

INSTANTIATE_TEST_SUITE_P(Transfers, TransferProgressShows, ::testing::ValuesIn(TransferCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
