// Two copies of the Win32 program on one installation folder, against the
// demo service that with-demo-service.sh started: while another run holds the
// folder (a process of its own), a copy that reaches the download says that
// another one is running and ends without touching the package part or its
// resume note; once the other has ended, a copy installs.
#include "app/InstallationTexts.h"
#include "platform/ComApartment.h"
#include "support/DemoSignIn.h"
#include "support/InstalledPackage.h"
#include "support/ProgramRun.h"
#include "tests/common/FolderLockHolder.h"
#include "tests/common/ZipWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(TwoCopies, TheSecondSaysAnotherIsRunningAndTouchesNothing) {
    if (Setting("SENDARA_DEMO_SERVICE_URL").empty()) {
        GTEST_SKIP() << "no demo service: configure the Windows build with "
                        "-DSENDARA_DEMO_SERVICE=<Linux build>/bin/sendara-demo-service";
    }
    const platform::TComApartment com;
    const TTempUserFolders folders;
    const fs::path installFolder = folders.InstallFolder();
    fs::create_directories(installFolder);
    // What copy A, resuming, has so far.
    ziptest::WriteFile(installFolder / "sendara.zip", std::string(40'000, 'p'));
    ziptest::WriteFile(installFolder / "sendara.zip.resume", "\"v1\"\n");
    const auto before = fs::last_write_time(installFolder / "sendara.zip");
    const TServiceUrls urls{Setting("SENDARA_DEMO_SERVICE_URL"),
                            Setting("SENDARA_DEMO_PACKAGE_URL")};

    TFolderLockHolder copyA(installFolder);
    ASSERT_TRUE(copyA.Holding());
    {
        TProgramRun copyB(folders, urls);
        copyB.Run();
        EXPECT_EQ(copyB.Shown(), std::vector<TAnsiString>{texts::AnotherRunning});
        EXPECT_TRUE(copyB.Ended()) << "the second copy ends";
    }
    EXPECT_EQ(ziptest::ReadFile(installFolder / "sendara.zip"), std::string(40'000, 'p'))
        << "the part is not cut";
    EXPECT_EQ(fs::last_write_time(installFolder / "sendara.zip"), before);
    EXPECT_EQ(ziptest::ReadFile(installFolder / "sendara.zip.resume"), "\"v1\"\n");

    // Once copy A has ended, a copy runs to its end.
    EXPECT_EQ(copyA.End(), 0);
    TProgramRun copyC(folders, urls);
    copyC.Run();
    EXPECT_TRUE(copyC.Finished());
    ExpectInstalledPackage(installFolder, Setting("SENDARA_DEMO_ITEMS"));
    EXPECT_FALSE(fs::exists(installFolder / "ActualizarSendara.lock")) << "no lock file is left";
}

} // namespace
