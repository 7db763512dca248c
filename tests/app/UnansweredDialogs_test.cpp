// A question that no test answers fails its test within seconds, with the
// question's text in the output, instead of waiting for a person until
// CTest's limit: this program runs such a test in a process of its own, as
// CTest would, and reads what it printed.

#include "app/qt/ArchivePromptDialogs.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr const char* ProbeVariable = "SENDARA_UNANSWERED_DIALOG_PROBE";
// The archive component's failure question that once waited for a person
// under Wine.
constexpr const char16_t* ProbeQuestion =
    u"Cannot create file \"Gu\u00EDa r\u00E1pida.txt\". Native error 00019";

// Shows the question and lets nobody answer it.
class TUnansweredProbe : public ::testing::Test {
    void TestBody() override {
        TArchivePromptDialogs prompts;
        prompts.ConfirmFailure(ProbeQuestion, true);
    }
};

// Registered only in the process that the test below starts.
[[maybe_unused]] const bool ProbeRegistered =
    std::getenv(ProbeVariable) != nullptr &&
    ::testing::RegisterTest("UnansweredDialogProbe", "LeavesTheFailureQuestionOpen", nullptr,
                            nullptr, __FILE__, __LINE__,
                            []() -> ::testing::Test* { return new TUnansweredProbe; });

TEST(UnansweredDialogs, AQuestionNobodyAnswersFailsItsTestWithItsText) {
    if (std::getenv(ProbeVariable) != nullptr) {
        GTEST_SKIP() << "the probe's own process";
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ProbeVariable, "1");
    // The probe is the only test of its run, whatever shard this one is.
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=UnansweredDialogProbe.*"});
    // Far beyond the watch's limit: a probe still running then waits for ever.
    ASSERT_TRUE(probe.waitForFinished(120'000)) << "the question still waits for an answer";
    const QString output = QString::fromUtf8(probe.readAll());
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(probe.exitCode(), 1) << output.toStdString();
    EXPECT_TRUE(output.contains("a dialog that no test answered")) << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromStdU16String(ProbeQuestion))) << output.toStdString();
    EXPECT_TRUE(output.contains("[  FAILED  ] UnansweredDialogProbe.LeavesTheFailureQuestionOpen"))
        << output.toStdString();
}

} // namespace
