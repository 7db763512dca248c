// Two copies of the program on one installation folder: while another run
// holds the folder (a process of its own), a copy that reaches the download
// says that another one is running and ends without touching the package
// part or its resume note; once the other has ended, a copy installs. A
// scripted server on loopback plays the download service.
#include "app/InstallationTexts.h"
#include "app/MessageBoxes.h"
#include "app/qt/Program.h"
#include "platform/CodePages.h"
#include "tests/common/FolderLockHolder.h"
#include "tests/common/ScopedHomeLinux.h"
#include "tests/common/TestHttpServer.h"
#include "tests/common/TestPackages.h"
#include "tests/common/ZipWriter.h"
#include "tests/e2e/support/DemoSchool.h"
#include "tests/e2e/support/InstalledFiles.h"
#include "tests/e2e/support/ScriptedService.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class TwoCopies : public ::testing::Test {
protected:
    TwoCopies() {
        ServeWholeRuns(server_, ziptest::SmallInstallablePackage());
        fs::create_directories(installFolder_);
        // What copy A, resuming, has so far.
        ziptest::WriteFile(installFolder_ / "sendara.zip", std::string(40'000, 'p'));
        ziptest::WriteFile(installFolder_ / "sendara.zip.resume", "\"v1\"\n");
    }

    // One copy of the program, signed in and run to its end; the texts of its
    // boxes.
    std::vector<TAnsiString> RunACopy() {
        std::vector<TAnsiString> shown;
        const ScopedMessageHandler answer([&](const TShownMessage& message) {
            shown.push_back(codepages::Utf8ToAnsi(message.Text));
        });
        TProgram program({}, {server_.Url("sendara/"), server_.Url()});
        program.Form.show();
        SignInAsDemoSchoolAndRun(program.Form);
        finished_ = program.Form.isVisible() && program.Form.LabelNota2->isVisible();
        ended_ = !program.Form.isVisible();
        return shown;
    }

    const ScopedHome home_;
    const fs::path installFolder_ = home_.Documents() / "ProgramaSendara23_24";
    testhttp::TTestHttpServer server_;
    bool finished_ = false;
    bool ended_ = false;
};

TEST_F(TwoCopies, TheSecondSaysAnotherIsRunningAndTouchesNothing) {
    const auto before = fs::last_write_time(installFolder_ / "sendara.zip");
    TFolderLockHolder copyA(installFolder_);
    ASSERT_TRUE(copyA.Holding());

    EXPECT_EQ(RunACopy(), std::vector<TAnsiString>{texts::AnotherRunning});
    EXPECT_TRUE(ended_) << "the second copy ends";
    EXPECT_EQ(PackageRequests(server_), 0u) << "no download started";
    EXPECT_EQ(ReadFileBytes(installFolder_ / "sendara.zip"), std::string(40'000, 'p'))
        << "the part is not cut";
    EXPECT_EQ(fs::last_write_time(installFolder_ / "sendara.zip"), before);
    EXPECT_EQ(ReadFileBytes(installFolder_ / "sendara.zip.resume"), "\"v1\"\n");

    // Once copy A has ended, a copy runs to its end.
    EXPECT_EQ(copyA.End(), 0);
    EXPECT_EQ(RunACopy(), std::vector<TAnsiString>{texts::InvoiceSaved});
    EXPECT_TRUE(finished_);
    EXPECT_EQ(ReadFileBytes(installFolder_ / "SendaraWindows23_24.exe"), "MZ");
    EXPECT_FALSE(fs::exists(installFolder_ / "ActualizarSendara.lock")) << "no lock file is left";
}

} // namespace
