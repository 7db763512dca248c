// What happens to a file that already exists where an item is written.

#include "platform/DosDateTime.h"
#include "platform/FileAttributes.h"
#include "support/ExtractionFixture.h"

#include <gtest/gtest.h>

namespace {

using archivetest::FileItem;
using archivetest::TExtraction;

// Checks whether a run replaces or keeps a file that is already at the output path, depending on
// the overwrite mode, the file's time, the answer to a question and the read-only attribute. Each
// test builds a TExtraction whose items hold NewText, calls PlaceExisting to put OldText at a.txt,
// sets the options, and only then calls Run. The text read back tells what happened, so the two
// constants must differ.
const std::string NewText = "from the archive";
const std::string OldText = "already there";

// The item's stamp: 2024-01-01 12:00:00.
constexpr std::uint16_t ItemDate = 0x5821;
constexpr std::uint16_t ItemTime = 0x6000;

// How the existing file's time compares with the item's; Missing is a time before 1980, where DOS
// dates begin.
enum class TStamp { Equal, Older, Newer, Missing };

std::time_t ExistingTime(TStamp stamp) {
    switch (stamp) {
    case TStamp::Equal:
        return *platform::DosToTime(ItemDate, ItemTime);
    case TStamp::Older:
        // A DOS date keeps the year from bit 9 upwards, so 1 << 9 is one year and leaves month and
        // day alone: 0x5821 is 2024-01-01 and 0x5621 is 2023-01-01.
        return *platform::DosToTime(ItemDate - (1 << 9), ItemTime); // a year before
    case TStamp::Newer:
        return *platform::DosToTime(ItemDate + (1 << 9), ItemTime); // a year after
    default:
        return 86400 * 365; // 1971: no DOS stamp, read as -1
    }
}

struct TOverwriteCase {
    TZFOverwriteMode Mode;
    TStamp Stamp;
    bool Replaced;
};

// The modes speak of the item: omIfNewer replaces a file that is Older than it. Missing reads as
// -1, below the item's stamp, so it gives the same results as Older. Equal stamps replace nothing
// under either date mode.
constexpr TOverwriteCase OverwriteCases[] = {
    {omAlways, TStamp::Equal, true},   {omAlways, TStamp::Older, true},
    {omAlways, TStamp::Newer, true},   {omAlways, TStamp::Missing, true},
    {omNever, TStamp::Equal, false},   {omNever, TStamp::Older, false},
    {omNever, TStamp::Newer, false},   {omNever, TStamp::Missing, false},
    {omIfNewer, TStamp::Equal, false}, {omIfNewer, TStamp::Older, true},
    {omIfNewer, TStamp::Newer, false}, {omIfNewer, TStamp::Missing, true},
    {omIfOlder, TStamp::Equal, false}, {omIfOlder, TStamp::Older, false},
    {omIfOlder, TStamp::Newer, true},  {omIfOlder, TStamp::Missing, false},
};

class OverwriteTest : public testing::TestWithParam<TOverwriteCase> {};

void PlaceExisting(const TExtraction& run, TStamp stamp) {
    std::filesystem::create_directories(run.Out());
    ziptest::WriteFile(run.Out() / "a.txt", OldText);
    ASSERT_TRUE(platform::SetLastWriteTime((run.Out() / "a.txt").u16string(), ExistingTime(stamp)));
}

TEST_P(OverwriteTest, ReplacesTheExistingFileOnlyWhenTheModeSays) {
    const TOverwriteCase& c = GetParam();
    TExtraction run({FileItem("a.txt", NewText)});
    PlaceExisting(run, c.Stamp);
    run.Archiver.Options.OverwriteMode = c.Mode;
    run.Run();
    EXPECT_EQ(run.Output("a.txt"), c.Replaced ? NewText : OldText);
    // A file left in place still counts, and its progress goes from 0 to 100.
    EXPECT_EQ(run.Archiver.ProcessedCount(), 1);
    EXPECT_EQ(run.Trace().at(run.Trace().size() - 2), "file end 100.0 a.txt");
}

// Pairs each of the four modes with each of the four stamps, 16 tests in all.
INSTANTIATE_TEST_SUITE_P(ModesAndStamps, OverwriteTest, testing::ValuesIn(OverwriteCases));

TEST(OverwritePromptTest, AsksWithTheItemAndTheOutputPathAndObeys) {
    for (const bool confirm : {true, false}) {
        TExtraction run({FileItem("a.txt", NewText)});
        PlaceExisting(run, TStamp::Equal);
        run.Archiver.Options.OverwriteMode = omPrompt;
        std::u16string asked;
        // The decision goes back through the answer reference. The stamps are equal, which neither
        // date mode would replace, so NewText can only appear because the handler said true.
        run.Archiver.OnConfirmOverwrite = [&](TZFBaseArchiver&, const std::u16string& source,
                                              std::u16string& destination, bool& answer) {
            asked = source + u" -> " + destination;
            answer = confirm;
        };
        run.Run();
        EXPECT_EQ(asked, u"a.txt -> " + (run.Out() / "a.txt").u16string());
        EXPECT_EQ(run.Output("a.txt"), confirm ? NewText : OldText);
    }
}

TEST(OverwritePromptTest, TheDefaultQuestionGoesToThePromptsAndItsAllAnswersStick) {
    struct TAnswers final : IZFPrompts {
        TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override {
            Texts.push_back(text);
            return TZFOverwriteAnswer::NoToAll;
        }
        bool AskPassword(const std::u16string&, const std::u16string&, TAnsiString&) override {
            return false;
        }
        TZFFailureAnswer ConfirmFailure(const std::u16string&, bool) override {
            return TZFFailureAnswer::Ignore;
        }
        std::vector<std::u16string> Texts;
    } answers;
    TExtraction run({FileItem("a.txt", NewText), FileItem("b.txt", NewText)});
    PlaceExisting(run, TStamp::Equal);
    ziptest::WriteFile(run.Out() / "b.txt", OldText);
    run.Archiver.OnConfirmOverwrite = nullptr;
    run.Archiver.SetPrompts(&answers);
    run.Archiver.Options.OverwriteMode = omPrompt;
    run.Run();
    ASSERT_EQ(answers.Texts.size(), 1u);
    EXPECT_EQ(answers.Texts[0],
              u"Overwrite file \"" + (run.Out() / "a.txt").u16string() + u"\" with \"a.txt\"");
    EXPECT_EQ(run.Archiver.Options.OverwriteMode, omNever);
    EXPECT_EQ(run.Output("b.txt"), OldText);
}

TEST(ReadOnlyTest, AReadOnlyFileIsReplacedOnlyWhenAllowed) {
    for (const bool allowed : {true, false}) {
        TExtraction run({FileItem("a.txt", NewText)});
        PlaceExisting(run, TStamp::Equal);
        ASSERT_TRUE(
            platform::SetFileAttributes((run.Out() / "a.txt").u16string(), platform::faReadOnly));
        run.Archiver.Options.ReplaceReadOnly = allowed;
        run.Run();
        EXPECT_EQ(run.Output("a.txt"), allowed ? NewText : OldText);
        const auto attributes = platform::GetFileAttributes((run.Out() / "a.txt").u16string());
        // A replaced file gets the item's attributes, which do not say read-only.
        EXPECT_EQ(*attributes & platform::faReadOnly, allowed ? 0u : platform::faReadOnly);
    }
}

} // namespace
