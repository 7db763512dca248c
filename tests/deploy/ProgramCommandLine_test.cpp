// The real program with arguments: its usage, and each usage error, which
// stops it before it does anything (exit code 2, the usage on stderr).
#include "support/DeployRuns.h"
#include "tests/common/FileTree.h"
#include "tests/common/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs the program once per argument list and checks its exit code and output: the help switches
// first, then a table of wrong command lines fed to one parameterized test. A row passes when its
// Says text occurs somewhere in the error output and the empty folder given as HOME is still empty
// afterwards, so a new usage error needs only a new row.
TEST(ProgramCommandLine, HelpPrintsTheUsageOnStandardOutput) {
    for (const char* help : {"--help", "/?"}) {
        const ziptest::ProcessResult run = RunProgram({help});
        // Only "/?" may end with 2; the same code after --help still fails the test.
        if (std::string(help) == "/?" && run.ExitCode == 2) {
            continue; // Linux: "/?" is no switch there
        }
        EXPECT_EQ(run.ExitCode, 0) << help << run.Err;
        EXPECT_NE(run.Out.find("--download-to=DIR"), std::string::npos) << run.Out;
        EXPECT_EQ(run.Err, "");
    }
}

struct TUsageCase {
    const char* Name;
    std::vector<std::string> Arguments;
    const char* Says;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the row's name in its
// messages instead of the struct's bytes.
void PrintTo(const TUsageCase& c, std::ostream* out) {
    *out << c.Name;
}

const TUsageCase UsageCases[] = {
    {"UnknownSwitch", {"--unattended", "--no-such-switch"}, "unknown switch --no-such-switch"},
    {"QtsOwnOption", {"-stylesheet", "x.qss"}, "argument 1 is no switch"},
    {"MissingValue", {"--unattended", "--log"}, "--log needs a value"},
    {"MalformedRate", {"--unattended", "--limit-rate=2Mbit"}, "--limit-rate takes a rate"},
    {"Password", {"--unattended", "--password=sd24"}, "put it in a credentials file"},
    {"NoMode", {"--all-users"}, "--unattended"},
    {"NoCredentialsFile",
     {"--unattended", "--credentials=/no/such/credentials.txt"},
     "the credentials file cannot be read"},
};

class ProgramUsage : public ::testing::TestWithParam<TUsageCase> {};

TEST_P(ProgramUsage, StopsWithExitCodeTwoBeforeDoingAnything) {
    const ziptest::TempDir home;
    const ziptest::ProcessResult run =
        RunProgram(GetParam().Arguments, {{"HOME", Arg(home.Path())}});
    EXPECT_EQ(run.ExitCode, 2) << run.Err;
    EXPECT_NE(run.Err.find(GetParam().Says), std::string::npos) << run.Err;
    // Only the Password row passes sd24, so there this proves that the message does not echo the
    // value.
    EXPECT_EQ(run.Err.find("sd24"), std::string::npos) << "the secret in " << run.Err;
    EXPECT_TRUE(TreeBelow(home.Path()).empty()) << "nothing was made";
}

INSTANTIATE_TEST_SUITE_P(Errors, ProgramUsage, ::testing::ValuesIn(UsageCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
