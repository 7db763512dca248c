// A run that is stopped (Ctrl-C, a request to terminate, the session's end)
// or cannot finish its job: each ends with its exit code, and nothing half
// done is reported as installed or published.
#include "support/DemoServiceRun.h"
#include "support/DeployRuns.h"
#include "tests/common/FileTree.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Signal is the name handed to timeout's -s. It also becomes the suffix of the test's name, so it
// may hold only characters that GoogleTest accepts there: letters, digits and underscores.
struct TSignalCase {
    const char* Signal;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// TSignalCase. Without it a failing case would be printed as the struct's raw bytes, a pointer
// that says nothing about the signal.
void PrintTo(const TSignalCase& c, std::ostream* out) {
    *out << c.Signal;
}

class StoppedDownload : public ::testing::TestWithParam<TSignalCase> {};

// The service sends 64 KiB a second: the package takes far longer than the
// two seconds after which the signal comes.
TEST_P(StoppedDownload, EndsWithSixAndLeavesItsPartForTheNextRun) {
    TDemoServiceRun service({"--rate", "64"});
    const ziptest::TempDir admin;
    const ziptest::TempDir share;
    const fs::path credentials =
        WriteCredentials(admin.Path(), service.Identifier, service.Password);
    const fs::path log = admin.Path() / "run.log";
    // timeout starts the program, sends it the signal after two seconds and, with
    // --preserve-status, exits with the program's own code. Without that switch it would return
    // its own 124 for every run it had to stop, and the check for 6 would never see what the
    // program answered.
    const std::vector<std::string> argv = {"/usr/bin/timeout",
                                           "--preserve-status",
                                           "-s",
                                           GetParam().Signal,
                                           "2",
                                           std::string(SENDARA_BIN_DIR) +
                                               "/sendara-deploy-under-test",
                                           "--unattended",
                                           "--credentials=" + Arg(credentials),
                                           "--download-to=" + Arg(share.Path()),
                                           "--log=" + Arg(log)};
    const ziptest::ProcessResult run = ziptest::RunProcess(argv, service.Urls());
    EXPECT_EQ(run.ExitCode, 6) << run.Err;
    // The comparison is with the exact set of names, so a finished sendara.zip, a note or a lock
    // file left behind would each fail it. The part and its resume file have to be there, as they
    // are what a later run continues from.
    EXPECT_EQ(TreeBelow(share.Path()),
              (std::set<std::string>{"sendara.zip.part", "sendara.zip.part.resume"}))
        << "no package is published, and the lock is let go";
    // The log is read after the process has ended. Finding the exit code in it shows that the
    // signal led to an orderly end, with the log written to its last line, and did not kill the
    // process outright.
    const std::string text = ziptest::ReadFile(log);
    EXPECT_NE(text.find("Stopped"), std::string::npos) << text;
    EXPECT_NE(text.find("Exit code 6"), std::string::npos) << text;
}

// The last argument names each case by its signal, which gives
// Signals/StoppedDownload.EndsWithSixAndLeavesItsPartForTheNextRun/TERM and so on, in place of a
// bare index.
INSTANTIATE_TEST_SUITE_P(Signals, StoppedDownload,
                         ::testing::Values(TSignalCase{"TERM"}, TSignalCase{"INT"},
                                           TSignalCase{"HUP"}),
                         [](const auto& info) { return std::string(info.param.Signal); });

TEST(FailedInstallation, AnEncryptedItemFailsTheRunWithoutMarkerOrShortcut) {
    // Made by zip -P (tests/data/README.md): an unattended run gives no password.
    TDemoServiceRun service({}, fs::path(SENDARA_TEST_DATA_DIR) / "pkware-encrypted.zip");
    const ziptest::TempDir admin;
    const fs::path credentials =
        WriteCredentials(admin.Path(), service.Identifier, service.Password);
    const ziptest::TempDir home;
    // The program's folder exists beforehand, but without the marker. A marker found afterwards
    // could therefore only come from this run.
    fs::create_directories(home.Path() / "Documentos" / "ProgramaSendara23_24" / "sendara23_24");
    fs::create_directories(home.Path() / "Escritorio");
    // The environment is spelled out here because the run installs: besides the two URLs it needs
    // Documents and Desktop pointed at the temporary home, or it would use the folders of the
    // account that runs the tests.
    const ziptest::ProcessResult run =
        RunDeployment({"--unattended", "--credentials=" + Arg(credentials)},
                      {{"SENDARA_TEST_SERVICE_URL", service.ServiceUrl},
                       {"SENDARA_TEST_PACKAGE_URL", service.PackageUrl},
                       {"SENDARA_TEST_DOCUMENTS", Arg(home.Path() / "Documentos")},
                       {"SENDARA_TEST_DESKTOP", Arg(home.Path() / "Escritorio")}});
    // The same code as for a damaged package: TFlowOutcome::PackageDamaged also maps to 4.
    EXPECT_EQ(run.ExitCode, 4) << run.Err;
    EXPECT_NE(run.Err.find("gives no password"), std::string::npos) << run.Err;
    // Only the marker is checked, not the whole tree, so the test makes no claim about other items
    // that may have been extracted before the failure.
    EXPECT_FALSE(fs::exists(home.Path() / "Documentos" / "ProgramaSendara23_24" / "sendara23_24" /
                            "actualiza"));
    EXPECT_TRUE(TreeBelow(home.Path() / "Escritorio").empty());
}

TEST(FailedInstallation, AFolderThatCannotBeMadeEndsWithFive) {
    TDemoServiceRun service;
    const ziptest::TempDir admin;
    const fs::path credentials =
        WriteCredentials(admin.Path(), service.Identifier, service.Password);
    // A regular file stands where a parent folder is needed, so creating "x" below it fails for
    // every account. Taking away write permission would not do, because root ignores it.
    const fs::path file = admin.Path() / "a file";
    ziptest::WriteFile(file, "not a folder");
    const ziptest::TEnvironment on = service.Urls();
    const ziptest::ProcessResult download = RunDeployment(
        {"--unattended", "--credentials=" + Arg(credentials), "--download-to=" + Arg(file / "x")},
        on);
    EXPECT_EQ(download.ExitCode, 5) << download.Err;
    const ziptest::ProcessResult install = RunDeployment(
        {"--unattended", "--credentials=" + Arg(credentials), "--dir=" + Arg(file / "x")}, on);
    EXPECT_EQ(install.ExitCode, 5) << install.Err;
}

// No demo service is started, so this test also runs where none is available. The sign-in gets no
// answer, which means the credentials only have to be readable and need not be right.
TEST(FailedInstallation, AServiceThatCannotBeReachedEndsWithThree) {
    const ziptest::TempDir admin;
    const fs::path credentials = WriteCredentials(admin.Path(), "demo", "sd24");
    const ziptest::TempDir share;
    const ziptest::ProcessResult run = RunDeployment(
        {"--unattended", "--credentials=" + Arg(credentials), "--download-to=" + Arg(share.Path())},
        {{"SENDARA_TEST_SERVICE_URL", "http://127.0.0.1:1/sendara/"},
         {"SENDARA_TEST_PACKAGE_URL", "http://127.0.0.1:1/"}});
    EXPECT_EQ(run.ExitCode, 3) << run.Err;
    // The escapes are the two UTF-8 bytes of "ó", so the check covers the encoding of the error
    // output as well as its wording.
    EXPECT_NE(run.Err.find("fallando la conexi\xC3\xB3n"), std::string::npos) << run.Err;
}

} // namespace
