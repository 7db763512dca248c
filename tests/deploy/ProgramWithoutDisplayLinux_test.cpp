// The real program installs unattended with no display at all: no DISPLAY,
// no WAYLAND_DISPLAY and no QT_QPA_PLATFORM, so a QApplication could not
// start (it would abort); the deployment makes none.
#include "support/DemoServiceRun.h"
#include "support/DeployRuns.h"
#include "tests/common/FileTree.h"
#include "tests/common/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const ziptest::TEnvironment NoDisplay(const fs::path& home) {
    return {{"HOME", Arg(home)},
            {"XDG_CONFIG_HOME", Arg(home / ".config")},
            {"DISPLAY", std::nullopt},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"QT_QPA_PLATFORM", std::nullopt}};
}

TEST(ProgramWithoutDisplay, InstallsFromAShareAndSaysWhyItCannotSignIn) {
    TDemoServiceRun service;
    const ziptest::TempDir share;
    const ziptest::TempDir admin;
    ASSERT_EQ(FillShare(service, share.Path(), admin.Path()).ExitCode, 0);

    const ziptest::TempDir home;
    // The temporary home starts empty, and the link is looked for in this folder below.
    fs::create_directories(home.Path() / "Desktop");
    const ziptest::ProcessResult run =
        RunProgram({"--unattended", "--from=" + Arg(share.Path()), "--dir=" + Arg(home.Path())},
                   NoDisplay(home.Path()));
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(TreeBelow(home.Path() / "ProgramaSendara23_24"), InstalledTreeOf(service.Items));
    EXPECT_EQ(TreeBelow(home.Path() / "Desktop"),
              std::set<std::string>{"SendaraWindows23_24.desktop"});
    // Qt's own logging categories begin with "qt.", so a match would mean that Qt had complained.
    EXPECT_EQ(run.Err.find("qt."), std::string::npos) << run.Err;

    const ziptest::ProcessResult signIn = RunProgram({"--unattended"}, NoDisplay(home.Path()));
    EXPECT_EQ(signIn.ExitCode, 2);
    EXPECT_NE(signIn.Err.find("needs --credentials=FILE"), std::string::npos) << signIn.Err;
}

} // namespace
