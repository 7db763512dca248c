// The real program with --silent: its window shows the run's progress on
// the working screen and closes itself at the end; no box and no question
// ever waits for a person (a box would hold the run until its time limit).
#include "support/DemoServiceRun.h"
#include "support/DeployRuns.h"
#include "tests/common/FileTree.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(ProgramSilent, ShowsTheWorkingScreenAsksNothingAndClosesItself) {
    TDemoServiceRun service;
    const ziptest::TempDir admin;
    const ziptest::TempDir share;
    ASSERT_EQ(FillShare(service, share.Path(), admin.Path()).ExitCode, 0);
    const ziptest::TempDir home;
    fs::create_directories(home.Path() / "Desktop");
    // Last year's program in the folder: replaced without the question.
    fs::create_directories(home.Path() / "ProgramaSendara23_24");
    ziptest::WriteFile(home.Path() / "ProgramaSendara23_24" / "SendaraWindows23_24.exe", "old");
    const fs::path log = admin.Path() / "silent.log";
    const ziptest::ProcessResult run =
        RunProgram({"--silent", "--from=" + Arg(share.Path()), "--dir=" + Arg(home.Path()),
                    "--log=" + Arg(log)},
                   {{"HOME", Arg(home.Path())}, {"QT_QPA_PLATFORM", "offscreen"}});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(TreeBelow(home.Path() / "ProgramaSendara23_24"), InstalledTreeOf(service.Items));
    const std::string text = ziptest::ReadFile(log);
    EXPECT_NE(ziptest::ReadFile(home.Path() / "ProgramaSendara23_24" / "SendaraWindows23_24.exe"),
              "old");
    EXPECT_NE(text.find("Extracted 100 %"), std::string::npos) << text;
    EXPECT_NE(text.find("Exit code 0"), std::string::npos) << text;

    // A failure is told in the log, not in a box that would wait.
    const ziptest::ProcessResult again =
        RunProgram({"--silent", "--from=/no/such/share", "--dir=" + Arg(home.Path())},
                   {{"HOME", Arg(home.Path())}, {"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(again.ExitCode, 4) << again.Err;
}

} // namespace
