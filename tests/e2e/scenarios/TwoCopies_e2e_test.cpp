// Two copies of the program on one installation folder, against the demo
// service, the package through a relay that counts its requests: while
// another run holds the folder (a process of its own), a copy that reaches
// the download says that another one is running and ends without asking for
// the package or touching its part or resume note; once the other has ended,
// a copy installs.
#include "app/InstallationTexts.h"
#include "tests/common/FaultRelay.h"
#include "tests/common/FolderLockHolder.h"
#include "tests/common/ZipWriter.h"
#include "tests/e2e/scenarios/support/ProgramRun.h"
#include "tests/e2e/scenarios/support/ProgramUnderTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(TwoCopies, TheSecondSaysAnotherIsRunningAndTouchesNothing) {
    const std::unique_ptr<IDemoService> service = StartDemoService(TServiceSpeed::AsFastAsItGoes);
    if (!service) {
        GTEST_SKIP() << NoDemoService;
    }
    const auto folders = FreshUser();
    const fs::path installFolder = folders->InstallFolder();
    fs::create_directories(installFolder);
    // What copy A, resuming, has so far.
    ziptest::WriteFile(installFolder / "sendara.zip", std::string(40'000, 'p'));
    ziptest::WriteFile(installFolder / "sendara.zip.resume", "\"v1\"\n");
    const auto before = fs::last_write_time(installFolder / "sendara.zip");
    const testrelay::TFaultRelay packages(service->Port(), {});
    const TServiceUrls urls{service->Urls().ServiceBaseUrl, packages.Url()};

    TFolderLockHolder copyA(installFolder);
    ASSERT_TRUE(copyA.Holding());
    {
        TProgramRun copyB(*folders, urls, *service);
        copyB.Run();
        EXPECT_EQ(copyB.Shown(), std::vector<TAnsiString>{texts::AnotherRunning});
        EXPECT_TRUE(copyB.Ended()) << "the second copy ends";
    }
    EXPECT_TRUE(packages.RequestHeads().empty()) << "no download started";
    EXPECT_EQ(ziptest::ReadFile(installFolder / "sendara.zip"), std::string(40'000, 'p'))
        << "the part is not cut";
    EXPECT_EQ(fs::last_write_time(installFolder / "sendara.zip"), before);
    EXPECT_EQ(ziptest::ReadFile(installFolder / "sendara.zip.resume"), "\"v1\"\n");

    // Once copy A has ended, a copy runs to its end.
    EXPECT_EQ(copyA.End(), 0);
    TProgramRun copyC(*folders, urls, *service);
    copyC.Run();
    EXPECT_EQ(copyC.Shown(), std::vector<TAnsiString>{texts::InvoiceSaved});
    EXPECT_TRUE(copyC.Finished());
    EXPECT_TRUE(copyC.Window().Visible(TControl::LabelNota2)) << "the finished screen";
    service->ExpectInstalled(installFolder);
    EXPECT_FALSE(fs::exists(installFolder / "ActualizarSendara.lock")) << "no lock file is left";
}

} // namespace
