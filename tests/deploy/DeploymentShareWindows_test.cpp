// Under Wine: the share is a drive letter mapped onto a folder (a link in
// the prefix's dosdevices, which is how Wine maps drives), with its write
// permissions taken away, and the real ActualizarSendara.exe installs from
// it for every user, into C:\users\Public\Documents and onto
// C:\users\Public\Desktop, as Windows' known folders name them, without
// a window and with one that shows the progress.
#include "support/DemoServiceRun.h"
#include "support/DeployRuns.h"
#include "tests/common/FileTree.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A Linux program run from Wine, which starts ELF programs as it starts its
// own, though without a process to wait for: done once until() holds, or
// after two seconds.
template <typename TUntil> void Unix(const std::vector<std::string>& argv, TUntil until) {
    ziptest::RunProcess(argv);
    for (int i = 0; i < 100 && !until(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Unix(const std::vector<std::string>& argv) {
    Unix(argv, [] { return false; });
}

class MappedShare {
public:
    MappedShare() {
        const char* prefix = std::getenv("WINEPREFIX");
        if (prefix == nullptr) {
            return;
        }
        std::random_device random;
        unix_ = "/tmp/sendara-share-" + std::to_string(random());
        link_ = std::string(prefix) + "/dosdevices/" + Letter + ":";
        fs::create_directories(Windows());
        Unix({"Z:\\bin\\rm", "-f", link_}, [this] { return !fs::exists(Drive()); });
        Unix({"Z:\\bin\\ln", "-s", unix_, link_}, [this] { return fs::exists(Drive()); });
        mapped_ = fs::exists(Drive());
    }
    ~MappedShare() {
        if (!unix_.empty()) {
            Unix({"Z:\\bin\\rm", "-f", link_});
            Unix({"Z:\\bin\\chmod", "-R", "u+w", unix_});
            Unix({"Z:\\bin\\rm", "-rf", unix_});
        }
    }
    bool Mapped() const { return mapped_; }
    // The folder as the download sees it (through Z:).
    fs::path Windows() const { return fs::path("Z:" + unix_); }
    // The share as the machines see it.
    std::string Drive() const { return std::string(1, Letter) + ":\\"; }
    void MakeReadOnly() const {
        Unix({"Z:\\bin\\chmod", "-R", "a-w", unix_}, [this] {
            return (fs::status(Windows()).permissions() & fs::perms::owner_write) ==
                   fs::perms::none;
        });
    }

private:
    static constexpr char Letter = 'r';
    std::string unix_;
    std::string link_;
    bool mapped_ = false;
};

TEST(DeploymentShare, TheRealProgramInstallsForEveryUserFromAMappedReadOnlyDrive) {
    TDemoServiceRun service;
    if (!service.Available()) {
        GTEST_SKIP() << "no demo service";
    }
    const MappedShare share;
    ASSERT_TRUE(share.Mapped());
    const ziptest::TempDir admin;
    const fs::path credentials =
        WriteCredentials(admin.Path(), service.Identifier, service.Password);
    ASSERT_EQ(RunDeployment({"/VERYSILENT", "/CREDENTIALS=" + Arg(credentials),
                             "/DOWNLOAD=" + Arg(share.Windows())},
                            service.Urls())
                  .ExitCode,
              0);
    share.MakeReadOnly();
    const std::map<std::string, std::string> before = FilesBelow(share.Windows());

    const fs::path installed = "C:\\users\\Public\\Documents\\ProgramaSendara23_24";
    const fs::path shortcut = "C:\\users\\Public\\Desktop\\SendaraWindows23_24.lnk";
    fs::remove_all(installed);
    fs::remove(shortcut);
    const ziptest::TempDir logs;
    const fs::path log = logs.Path() / "instalación.log";
    const ziptest::ProcessResult run =
        RunProgram({"/VERYSILENT", "/ALLUSERS", "/FROM=" + share.Drive(), "/LOG=" + Arg(log)});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(TreeBelow(installed), InstalledTreeOf(service.Items));
    EXPECT_TRUE(fs::exists(shortcut));
    EXPECT_EQ(FilesBelow(share.Windows()), before) << "the share is only read";
    const std::string text = ziptest::ReadFile(log);
    EXPECT_NE(text.find("Install from " + share.Drive()), std::string::npos) << text;
    EXPECT_NE(text.find("Exit code 0"), std::string::npos) << text;
    EXPECT_EQ(text.find(service.Password), std::string::npos);
    fs::remove_all(installed);
    fs::remove(shortcut);

    // The same with the window showing the progress: it asks nothing and
    // closes itself.
    const ziptest::ProcessResult silent =
        RunProgram({"/SILENT", "/ALLUSERS", "/FROM=" + share.Drive()});
    EXPECT_EQ(silent.ExitCode, 0) << silent.Err;
    EXPECT_EQ(TreeBelow(installed), InstalledTreeOf(service.Items));
    EXPECT_TRUE(fs::exists(shortcut));
    fs::remove_all(installed);
    fs::remove(shortcut);
}

} // namespace
