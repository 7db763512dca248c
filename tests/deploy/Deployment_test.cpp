// A school's computer room, end to end against the demo download service:
// one run downloads the package and the invoice into a share, machines
// install from the share at the same moment without the service, a second
// download transfers nothing, and every way a run can fail has its exit
// code. Each run is a process of its own, as a deployment tool starts it.
#include "support/DemoServiceRun.h"
#include "support/DeployRuns.h"
#include "tests/common/FileTree.h"
#include "tests/common/FolderLockHolder.h"
#include "tests/common/LoopbackSockets.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace fs = std::filesystem;
using ziptest::ProcessResult;
using ziptest::TEnvironment;

namespace {

// What a share's file is: its bytes and when it was last written.
struct TFileState {
    std::string Bytes;
    // Comparing the time as well as the bytes catches a file that was written again with the same
    // content, which the bytes alone would not show.
    fs::file_time_type Written;
    bool operator==(const TFileState&) const = default;
};

// Takes a snapshot that can be compared with a later one by ==. The keys are the names as
// FilesBelow gives them, so a file that was added, removed or renamed makes the maps differ just
// as a changed one does.
std::map<std::string, TFileState> StateOf(const fs::path& folder) {
    std::map<std::string, TFileState> state;
    for (const auto& [name, bytes] : FilesBelow(folder)) {
        // The name is UTF-8 and goes through u8string to say so. A path built straight from a
        // std::string would be read in the system's narrow encoding on Windows, and a name with an
        // accent would not be found.
        state[name] = {
            bytes, fs::last_write_time(folder / fs::path(std::u8string(name.begin(), name.end())))};
    }
    return state;
}

std::string Described(const ProcessResult& run) {
    return "exit " + std::to_string(run.ExitCode) + "\nstdout: " + run.Out + "\nstderr: " + run.Err;
}

// Every file below root that holds text.
std::vector<fs::path> FilesHolding(const fs::path& root, const std::string& text) {
    std::vector<fs::path> found;
    for (const auto& [name, bytes] : FilesBelow(root)) {
        // The search is over the raw bytes of each file's content, so it needs no knowledge of the
        // format. File names are not searched.
        if (bytes.find(text) != std::string::npos) {
            found.push_back(name);
        }
    }
    return found;
}

// GoogleTest builds a new fixture for each test, so every test begins with an empty share, its own
// admin machine and its own count of earlier requests. A typical test fills the share with
// DownloadToShare, installs from it with InstallFromShare and then compares folders, exit codes
// and the service's log.
class Deployment : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running, so the tests below can use the
        // service and the credentials without checking again.
        if (!service_.Available()) {
            GTEST_SKIP() << "no demo service (SENDARA_DEMO_SERVICE was not given to the build)";
        }
        // The credentials file lies in private_, apart from the share and the machines' homes.
        // Those folders can then be searched for the password without finding this copy of it.
        credentials_ = WriteCredentials(private_.Path(), service_.Identifier, service_.Password);
    }

    // A machine of the room: its own Documents and Desktop.
    struct TMachine {
        // Owns the machine's folder, and the paths below are derived from it, so the machine has
        // to outlive every run and check that uses them.
        ziptest::TempDir Home;
        fs::path Documents() const { return Home.Path() / "Documentos"; }
        fs::path Desktop() const { return Home.Path() / "Escritorio"; }
        fs::path Installed() const { return Documents() / "ProgramaSendara23_24"; }
        // Only the user's two folders are made. Public and PublicDesktop, which On names for the
        // machine-wide folders, are left out, so an installation for all users starts without
        // them.
        TMachine() {
            fs::create_directories(Documents());
            fs::create_directories(Desktop());
        }
    };

    // Builds the environment of one run on the given machine. With online false both URLs lead to
    // a local port that refuses connections, so an attempt to reach the service fails at once
    // instead of waiting for a timeout.
    TEnvironment On(const TMachine& machine, bool online = true) const {
        // A machine without the service reaches nothing at its address.
        const std::string nowhere =
            "http://127.0.0.1:" + std::to_string(RefusingLoopbackPort()) + "/";
        // All six variables are set for every run. One left out would leave the program's own
        // value in force, and the run could touch real folders of the account or the machine.
        return {{"SENDARA_TEST_SERVICE_URL", online ? service_.ServiceUrl : nowhere + "sendara/"},
                {"SENDARA_TEST_PACKAGE_URL", online ? service_.PackageUrl : nowhere},
                {"SENDARA_TEST_DOCUMENTS", Arg(machine.Documents())},
                {"SENDARA_TEST_DESKTOP", Arg(machine.Desktop())},
                {"SENDARA_TEST_MACHINE_DOCUMENTS", Arg(machine.Home.Path() / "Public")},
                {"SENDARA_TEST_MACHINE_DESKTOP", Arg(machine.Home.Path() / "PublicDesktop")}};
    }

    // Downloads as the admin machine. The switches in more go after the usual ones, which is how a
    // test adds a log.
    ProcessResult DownloadToShare(const std::vector<std::string>& more = {}) {
        std::vector<std::string> arguments = {"--unattended", "--credentials=" + Arg(credentials_),
                                              "--download-to=" + Arg(share_.Path())};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return RunDeployment(arguments, On(admin_));
    }

    // Passes no credentials, since an installation from the share needs no sign-in. With the
    // service stopped or online false, success shows that the share alone is enough.
    ProcessResult InstallFromShare(const TMachine& machine, bool online = true) {
        return RunDeployment({"--unattended", "--from=" + Arg(share_.Path())}, On(machine, online));
    }

    // Needs a share filled by DownloadToShare, because the invoice is compared with the share's
    // copy. The checks are EXPECTs, so one wrong file does not hide the others.
    void ExpectInstalled(const TMachine& machine) {
        EXPECT_EQ(TreeBelow(machine.Installed()), InstalledTreeOf(service_.Items));
        for (const auto& [name, bytes] : FilesBelow(service_.Items)) {
            // A library's presence is already covered by the tree comparison above; only its
            // content is left out of the byte comparison.
            if (!name.ends_with(".dll") && !name.ends_with(".DLL")) {
                EXPECT_EQ(ziptest::ReadFile(machine.Installed() /
                                            fs::path(std::u8string(name.begin(), name.end()))),
                          bytes)
                    << name;
            }
        }
        // The marker holds just a carriage return and a line feed, on Linux too.
        EXPECT_EQ(ziptest::ReadFile(machine.Installed() / "sendara23_24" / "actualiza"), "\r\n");
        EXPECT_EQ(ziptest::ReadFile(machine.Installed() / "Factura23_24.pdf"),
                  ziptest::ReadFile(share_.Path() / "Factura23_24.pdf"));
        EXPECT_EQ(TreeBelow(machine.Desktop()).size(), 1u) << "the shortcut";
    }

    // Requests of the service's log since the test began (under Wine every
    // test of the program shares one service).
    int Requests(const char* text) const { return service_.Count(text) - before_.at(text); }

    // Must stay declared ahead of before_. Members are initialised in the order of their
    // declaration, and before_ reads the log through service_.
    TDemoServiceRun service_;
    // The log's counts as the test began.
    const std::map<std::string, int> before_ = [this] {
        std::map<std::string, int> counts;
        for (const char* text :
             {"GET", "GET /sendara.zip", "GET /sendara.zip -> 200", "GET /sendara.zip -> 304",
              "facturaDel.php", "ficha2.php -> 200"}) {
            counts[text] = service_.Count(text);
        }
        return counts;
    }();
    const ziptest::TempDir private_;
    const ziptest::TempDir share_;
    const TMachine admin_;
    // Filled in by SetUp and not by an initialiser, so it stays empty when the test is skipped.
    fs::path credentials_;
};

TEST_F(Deployment, DownloadsOnceAndTheRoomInstallsFromTheShareWithoutTheService) {
    const ProcessResult download = DownloadToShare();
    ASSERT_EQ(download.ExitCode, 0) << Described(download);
    // The exact set of names is compared, so any leftover working file fails the test, whatever it
    // is called.
    EXPECT_EQ(TreeBelow(share_.Path()),
              (std::set<std::string>{"Factura23_24.pdf", "sendara.zip", "sendara.zip.note"}))
        << "no part, lock or resume note is left";
    EXPECT_EQ(ziptest::ReadFile(share_.Path() / "sendara.zip"),
              ziptest::ReadFile(service_.Package));
    EXPECT_EQ(ziptest::ReadFile(share_.Path() / "Factura23_24.pdf").substr(0, 5), "%PDF-");
    const std::string note = ziptest::ReadFile(share_.Path() / "sendara.zip.note");
    EXPECT_NE(note.find("sha256="), std::string::npos) << note;
    EXPECT_NE(note.find("invoice=Factura23_24.pdf"), std::string::npos) << note;

    // Taken before the first installation starts, so that it can be held against the share after
    // the whole room has read it.
    const std::map<std::string, TFileState> before = StateOf(share_.Path());
    const bool stopped = service_.Stop();
    // A room of thirty; under Wine, where each process costs a second, six.
    const int Machines = stopped ? 30 : 6;
    // Both vectors get their full size before any thread starts. Each thread then uses only its
    // own element, so nothing is reallocated under it and no lock is needed.
    std::vector<TMachine> room(Machines);
    std::vector<ProcessResult> runs(Machines);
    {
        std::vector<std::thread> starts;
        for (int i = 0; i < Machines; ++i) {
            // Passing stopped as online looks inverted but is right. If the service was stopped,
            // the machines keep its real URLs, where nothing answers any more; if it goes on
            // running for other tests, they get the refusing port. Either way no machine reaches
            // it. The index is captured by value because the loop goes on changing it.
            starts.emplace_back([&, i] { runs[i] = InstallFromShare(room[i], stopped); });
        }
        // Every thread is joined before the results are read. Destroying a thread that is still
        // joinable would also end the whole test program.
        for (std::thread& start : starts) {
            start.join();
        }
    }
    for (int i = 0; i < Machines; ++i) {
        // Adds the machine's number to every failure reported inside ExpectInstalled, which would
        // otherwise not tell which of the machines it concerns.
        SCOPED_TRACE("machine " + std::to_string(i));
        EXPECT_EQ(runs[i].ExitCode, 0) << Described(runs[i]);
        ExpectInstalled(room[i]);
    }
    EXPECT_EQ(StateOf(share_.Path()), before) << "the share is only read";
    EXPECT_EQ(TreeBelow(share_.Path()).size(), 3u);
}

// The counts below span both runs. The first run accounts for the single 200, and the second gets
// a 304 to its conditional request and keeps the package it has.
TEST_F(Deployment, ASecondDownloadTransfersNothingAndAsksForNoSecondInvoice) {
    ASSERT_EQ(DownloadToShare().ExitCode, 0);
    const std::map<std::string, TFileState> before = StateOf(share_.Path());
    const ProcessResult again = DownloadToShare();
    EXPECT_EQ(again.ExitCode, 0) << Described(again);
    EXPECT_EQ(Requests("GET /sendara.zip -> 200"), 1);
    EXPECT_EQ(Requests("GET /sendara.zip -> 304"), 1) << "asked whether it is current";
    EXPECT_EQ(Requests("facturaDel.php"), 1) << "one invoice per school year";
    // Two, one for each run: the second still contacts the service even though it transfers no
    // package.
    EXPECT_EQ(Requests("ficha2.php -> 200"), 2);
    // Bytes and time must both be unchanged, so writing the same package again would fail. The
    // note is not compared, which leaves the second run free to write it.
    EXPECT_EQ(StateOf(share_.Path()).at("sendara.zip"), before.at("sendara.zip"));
    EXPECT_EQ(StateOf(share_.Path()).at("Factura23_24.pdf"), before.at("Factura23_24.pdf"));
}

TEST_F(Deployment, APackageThatNoLongerMatchesItsNoteIsDownloadedAgain) {
    ASSERT_EQ(DownloadToShare().ExitCode, 0);
    // Seven bytes in place of the package, so neither the size nor the digest agrees with the note
    // that stays beside it.
    ziptest::WriteFile(share_.Path() / "sendara.zip", "damaged");
    const ProcessResult again = DownloadToShare();
    EXPECT_EQ(again.ExitCode, 0) << Described(again);
    // One 200 for each run. A conditional request could have been answered with 304, and the
    // damaged file would have stayed in the share.
    EXPECT_EQ(Requests("GET /sendara.zip -> 200"), 2) << "not asked conditionally";
    EXPECT_EQ(ziptest::ReadFile(share_.Path() / "sendara.zip"),
              ziptest::ReadFile(service_.Package));
    // Still the one from the first run: fetching the package again does not ask for the invoice
    // again.
    EXPECT_EQ(Requests("facturaDel.php"), 1);
}

TEST_F(Deployment, ADamagedOrForeignPackageIsRefusedBeforeAnythingIsExtracted) {
    ASSERT_EQ(DownloadToShare().ExitCode, 0);
    const fs::path package = share_.Path() / "sendara.zip";
    std::string bytes = ziptest::ReadFile(package);
    const std::string good = bytes;
    // Flips a single bit in the middle of the file. The size stays the same, so only the digest
    // can reveal the change.
    bytes[bytes.size() / 2] ^= 0x20;
    // The second variant lacks just its last byte, so its size already disagrees with the note.
    // Each variant gets a new machine, which keeps the checks for untouched folders independent of
    // each other.
    for (const std::string& other : {bytes, good.substr(0, good.size() - 1)}) {
        ziptest::WriteFile(package, other);
        const TMachine machine;
        const ProcessResult run = InstallFromShare(machine);
        EXPECT_EQ(run.ExitCode, 4) << Described(run);
        EXPECT_NE(run.Err.find("does not match its note"), std::string::npos) << run.Err;
        EXPECT_FALSE(fs::exists(machine.Installed())) << "nothing is made";
        EXPECT_TRUE(TreeBelow(machine.Desktop()).empty()) << "no shortcut";
    }
    const TMachine machine;
    // The intact package is put back along with removing the note, so the refusal can only come
    // from the missing note.
    fs::remove(share_.Path() / "sendara.zip.note");
    ziptest::WriteFile(package, good);
    EXPECT_EQ(InstallFromShare(machine).ExitCode, 4) << "a folder without its note";
}

// Tries the same wrong password in both modes that sign in, a download to a share and an
// installation from the service, since each must stop with 1.
TEST_F(Deployment, AWrongPasswordIsRefusedBySignIn) {
    const fs::path wrong = WriteCredentials(private_.Path(), service_.Identifier, "zz99");
    const ProcessResult download = RunDeployment(
        {"--unattended", "--credentials=" + Arg(wrong), "--download-to=" + Arg(share_.Path())},
        On(admin_));
    EXPECT_EQ(download.ExitCode, 1) << Described(download);
    EXPECT_NE(download.Err.find("Identificadores NO v\xC3\xA1lidos"), std::string::npos)
        << "the window's text, in UTF-8: " << download.Err;
    // Counted before the second run starts, so it speaks for the download alone: the refusal came
    // before any request for the package.
    EXPECT_EQ(Requests("GET /sendara.zip"), 0);
    const TMachine machine;
    const ProcessResult install =
        RunDeployment({"--unattended", "--credentials=" + Arg(wrong)}, On(machine));
    EXPECT_EQ(install.ExitCode, 1) << Described(install);
    EXPECT_FALSE(fs::exists(machine.Installed() / "sendara23_24"));
}

TEST_F(Deployment, AnOnlineInstallationSignsInDownloadsAndInstallsAsTheWindowDoes) {
    const TMachine machine;
    const fs::path log = private_.Path() / "instalación.log";
    // Gives the values as separate arguments, where the other tests write --credentials=FILE. The
    // log is expected to show the joined form, so both spellings end up as the same option.
    const ProcessResult run = RunDeployment(
        {"--unattended", "--credentials", Arg(credentials_), "--log", Arg(log)}, On(machine));
    ASSERT_EQ(run.ExitCode, 0) << Described(run);
    EXPECT_EQ(TreeBelow(machine.Installed()), InstalledTreeOf(service_.Items))
        << "the package is used and deleted, as the window's run does";
    const std::string text = ziptest::ReadFile(log);
    // Each text is looked for on its own, so the test requires that these steps were logged but
    // not in which order.
    for (const char* expected : {"Options: --unattended --credentials=", "Step SignIn",
                                 "Step Download", "Received ", "Step Extract", "Extracted 100 %",
                                 "Message InvoiceSaved:", "S\xC3\xB3lo una factura por curso",
                                 "Outcome Done", "Exit code 0"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
}

// Covers the three kinds of run, a download, an installation from the share and an online
// installation, all naming the same log file. Each must succeed first, since a run that stopped
// early would prove little about what it writes.
TEST_F(Deployment, NoSecretInAnyFileTheRunsWriteNorInTheirOutput) {
    const fs::path log = private_.Path() / "deployment.log";
    const ProcessResult download = DownloadToShare({"--log=" + Arg(log)});
    ASSERT_EQ(download.ExitCode, 0) << Described(download);
    const TMachine machine;
    const ProcessResult install = RunDeployment(
        {"--unattended", "--from=" + Arg(share_.Path()), "--log=" + Arg(log)}, On(machine));
    ASSERT_EQ(install.ExitCode, 0) << Described(install);
    const TMachine online;
    const ProcessResult direct = RunDeployment(
        {"--unattended", "--credentials=" + Arg(credentials_), "--log=" + Arg(log)}, On(online));
    ASSERT_EQ(direct.ExitCode, 0) << Described(direct);
    const std::string& secret = service_.Password;
    for (const ProcessResult* run : {&download, &install, &direct}) {
        EXPECT_EQ((run->Out + run->Err).find(secret), std::string::npos) << Described(*run);
    }
    // The share and all three homes are searched. private_ is not, because the credentials file
    // there holds the password by design; the log in the same folder is checked separately below.
    EXPECT_TRUE(FilesHolding(share_.Path(), secret).empty());
    EXPECT_TRUE(FilesHolding(machine.Home.Path(), secret).empty());
    EXPECT_TRUE(FilesHolding(online.Home.Path(), secret).empty());
    EXPECT_TRUE(FilesHolding(admin_.Home.Path(), secret).empty());
    EXPECT_EQ(ziptest::ReadFile(log).find(secret), std::string::npos);
    // Guards the check above it: an empty or missing log would contain no password either.
    EXPECT_NE(ziptest::ReadFile(log).find("Exit code 0"), std::string::npos);
}

// The holder keeps the lock until the end of the test, so it is in force during the whole run and
// while the folder is compared.
TEST_F(Deployment, AnotherRunHoldingTheFolderStopsThisOneUntouched) {
    const TFolderLockHolder other(share_.Path());
    ASSERT_TRUE(other.Holding());
    const ProcessResult download = DownloadToShare();
    EXPECT_EQ(download.ExitCode, 8) << Described(download);
    EXPECT_EQ(Requests("GET"), 0) << "not even signed in";
    // The holder's own lock file is all there is: the refused run neither removed it nor added
    // anything.
    EXPECT_EQ(TreeBelow(share_.Path()), std::set<std::string>{"ActualizarSendara.lock"});
}

TEST_F(Deployment, AllUsersInstallsIntoTheMachinesFolders) {
    ASSERT_EQ(DownloadToShare().ExitCode, 0);
    const TMachine machine;
    const ProcessResult run =
        RunDeployment({"--unattended", "--all-users", "--from=" + Arg(share_.Path())}, On(machine));
    ASSERT_EQ(run.ExitCode, 0) << Described(run);
    EXPECT_EQ(TreeBelow(machine.Home.Path() / "Public" / "ProgramaSendara23_24"),
              InstalledTreeOf(service_.Items));
    EXPECT_EQ(TreeBelow(machine.Home.Path() / "PublicDesktop").size(), 1u);
    // The user's own folders must stay unused, so an installation into both places would fail
    // here.
    EXPECT_FALSE(fs::exists(machine.Installed()));
    EXPECT_TRUE(TreeBelow(machine.Desktop()).empty());
}

TEST_F(Deployment, DirInstallsBelowTheGivenFolderMadeWhenMissing) {
    ASSERT_EQ(DownloadToShare().ExitCode, 0);
    const TMachine machine;
    // Neither level exists yet, so the run has to make both. The space in "Aula 3" also checks
    // that the path reaches the program as one argument.
    const fs::path base = machine.Home.Path() / "Aula 3" / "Programas";
    const ProcessResult run = RunDeployment(
        {"--unattended", "--dir=" + Arg(base), "--from=" + Arg(share_.Path())}, On(machine));
    ASSERT_EQ(run.ExitCode, 0) << Described(run);
    EXPECT_EQ(TreeBelow(base / "ProgramaSendara23_24"), InstalledTreeOf(service_.Items));
    // Only the program's place changes with --dir; the shortcut still goes to the user's desktop.
    EXPECT_EQ(TreeBelow(machine.Desktop()).size(), 1u);
}

TEST_F(Deployment, LocalSystemNeedsAMachineWideOrGivenFolder) {
    ASSERT_EQ(DownloadToShare().ExitCode, 0);
    const TMachine machine;
    // A copy of the usual environment plus one variable, so that the program takes itself to run
    // as LocalSystem. Both runs below share it and differ only in --all-users.
    TEnvironment asSystem = On(machine);
    asSystem.emplace_back("SENDARA_TEST_AS_SYSTEM", "1");
    const ProcessResult refused =
        RunDeployment({"--unattended", "--from=" + Arg(share_.Path())}, asSystem);
    // 7 is kept for this refusal; the share is complete, so the choice of folder is the only thing
    // that can stop the run.
    EXPECT_EQ(refused.ExitCode, 7) << Described(refused);
    EXPECT_FALSE(fs::exists(machine.Installed()));
    const ProcessResult allUsers =
        RunDeployment({"--unattended", "--all-users", "--from=" + Arg(share_.Path())}, asSystem);
    EXPECT_EQ(allUsers.ExitCode, 0) << Described(allUsers);
}

TEST_F(Deployment, AnUnattendedSignInWithoutCredentialsIsAUsageError) {
    const TMachine machine;
    // One case installs and the other downloads. Neither gives --from, so both would have to sign
    // in, and an unattended run cannot ask for what is missing.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--unattended"},
          std::vector<std::string>{"--unattended", "--download-to=" + Arg(share_.Path())}}) {
        const ProcessResult run = RunDeployment(arguments, On(machine));
        EXPECT_EQ(run.ExitCode, 2) << Described(run);
        EXPECT_NE(run.Err.find("needs --credentials=FILE"), std::string::npos) << run.Err;
    }
    // Checked after both cases: the arguments are judged before anything is sent to the service.
    EXPECT_EQ(Requests("GET"), 0);
}

} // namespace
