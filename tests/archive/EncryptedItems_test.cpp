// Items encrypted with the traditional PKWARE cipher, made by Info-ZIP's zip.

#include "support/ExtractionFixture.h"

#include <gtest/gtest.h>

namespace {

using archivetest::TExtraction;

// The last byte, 0xF1, lies outside ASCII, so a right match also shows that password bytes above
// 0x7F reach the cipher unchanged. The escape keeps the byte independent of the encoding of this
// source file.
constexpr TAnsiStringView Secret = "Sendara\xF1"_ansi;

class EncryptedItemsTest : public testing::Test {
protected:
    // Made by zip -P (tests/data/README.md): neither "" nor "wrong" passes its check byte.
    std::string bytes_ =
        ziptest::ReadFile(std::string(SENDARA_TEST_DATA_DIR) + "/pkware-encrypted.zip");
};

TEST_F(EncryptedItemsTest, TheRightPasswordDecryptsWithoutAsking) {
    TExtraction run(bytes_);
    run.Archiver.Password = Secret;
    run.Run();
    EXPECT_EQ(run.Output("one.txt"), std::string(5000, 'a') + "one\n");
    EXPECT_EQ(run.Output("two.txt"), "two\n");
    EXPECT_TRUE(run.Recorder.Of("password").empty());
}

// The handler answers "still wrong" on requests 1 and 2 and gives Secret on request 3, which opens
// one.txt. For two.txt the run starts from "wrong" again, so request 4 follows, and the counter,
// now past 2, yields Secret at once.
TEST_F(EncryptedItemsTest, AWrongPasswordAsksUntilTheRightOneComes) {
    TExtraction run(bytes_);
    run.Archiver.Password = "wrong"_ansi;
    int asked = 0;
    run.Recorder.PasswordAnswer = [&asked](TAnsiString& password) {
        password = ++asked < 3 ? "still wrong"_ansi : Secret;
        return true;
    };
    run.Run();
    EXPECT_EQ(run.Output("one.txt"), std::string(5000, 'a') + "one\n");
    EXPECT_EQ(run.Recorder.Of("password")[0].Name, u"one.txt");
    // The accepted password is the item's: the next item asks again.
    EXPECT_GE(asked, 4);
    EXPECT_TRUE(run.Recorder.FailureErrors().empty());
}

TEST_F(EncryptedItemsTest, ACancelledRequestSkipsTheItemAndGoesOn) {
    TExtraction run(bytes_);
    run.Run(); // no password; the recorder cancels every request
    // One request for each of the two encrypted items: a cancelled request is not repeated for the
    // same item, and plain.txt needs no password. Cancelling is a skip, not a failure, hence the
    // empty failure list below.
    EXPECT_EQ(run.Recorder.Of("password").size(), 2u);
    EXPECT_EQ(run.Output("one.txt"), "<missing>");
    EXPECT_EQ(run.Output("two.txt"), "<missing>");
    EXPECT_EQ(run.Output("plain.txt"), "plain\n");
    EXPECT_TRUE(run.Recorder.FailureErrors().empty());
}

TEST_F(EncryptedItemsTest, WithoutAHandlerThePromptsAreAsked) {
    // Declared ahead of the run, so it outlives the archiver that is handed its address.
    struct TAnswers final : IZFPrompts {
        TZFOverwriteAnswer ConfirmOverwrite(const std::u16string&) override {
            return TZFOverwriteAnswer::No;
        }
        bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                         TAnsiString& password) override {
            // Caption and prompt are joined with a bar so that one comparison checks both texts.
            Captions.push_back(caption + u"|" + prompt);
            password = Secret;
            return true;
        }
        TZFFailureAnswer ConfirmFailure(const std::u16string&, bool) override {
            return TZFFailureAnswer::Ignore;
        }
        std::vector<std::u16string> Captions;
    } answers;
    TExtraction run(bytes_);
    // With the event cleared, the request has to go to the prompts object instead.
    run.Archiver.OnPassword = nullptr;
    run.Archiver.SetPrompts(&answers);
    run.Run();
    ASSERT_EQ(answers.Captions.size(), 2u);
    EXPECT_EQ(answers.Captions[0], u"Password for \"one.txt\"|Enter password: ");
    EXPECT_EQ(run.Output("two.txt"), "two\n");
}

} // namespace
