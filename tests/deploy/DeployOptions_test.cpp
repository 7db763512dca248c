// The deployment tool's switches: each form that is taken, and each that
// stops the program before it does anything (exit code 2).
#include "app/deploy/DeployOptions.h"
#include "platform/CodePages.h"

#include <gtest/gtest.h>

namespace {

using TArguments = std::vector<std::string>;

TParsedOptions Parse(const TArguments& arguments,
                     TSwitchSyntax syntax = TSwitchSyntax::GnuAndWindows) {
    return ParseDeployOptions(arguments, syntax);
}

// The options hold UTF-16; in UTF-8 they compare with plain literals and are readable in a failure
// message.
std::string Utf8(const std::u16string& text) {
    return codepages::WideToUtf8(text);
}

// One line of the table: the arguments and what they make.
struct TTakenCase {
    const char* Name;
    TArguments Arguments;
    // Gnu takes the forms with two dashes only; GnuAndWindows takes those and the forms with a
    // slash.
    TSwitchSyntax Syntax;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Each looks at
    // the options its own arguments set, not at the rest.
    void (*Check)(const TDeployOptions&);
};

void PrintTo(const TTakenCase& c, std::ostream* out) {
    *out << c.Name;
}

// A value may follow an equals sign or be the next argument. The next argument is taken as it
// stands, so "--dir" followed by "--x" gives the folder "--x" and not a second switch. Slash
// switches match in any case, while their values keep theirs. Paths come in as UTF-8 and may hold
// spaces and accents.
const TTakenCase TakenCases[] = {
    {"GnuEquals",
     {"--unattended", "--from=/srv/sendara", "--dir=/opt/x", "--log=/tmp/l.log"},
     TSwitchSyntax::Gnu,
     [](const TDeployOptions& o) {
         EXPECT_TRUE(o.Unattended);
         EXPECT_EQ(Utf8(o.From), "/srv/sendara");
         EXPECT_EQ(Utf8(o.Dir), "/opt/x");
         EXPECT_EQ(Utf8(o.Log), "/tmp/l.log");
     }},
    {"GnuSeparateValues",
     {"--unattended", "--download-to", "/srv/s", "--credentials", "/root/c.txt"},
     TSwitchSyntax::Gnu,
     [](const TDeployOptions& o) {
         EXPECT_EQ(Utf8(o.DownloadTo), "/srv/s");
         EXPECT_EQ(Utf8(o.Credentials), "/root/c.txt");
     }},
    {"AValueThatLooksLikeASwitch",
     {"--unattended", "--dir", "--x"},
     TSwitchSyntax::Gnu,
     [](const TDeployOptions& o) { EXPECT_EQ(Utf8(o.Dir), "--x"); }},
    {"WindowsForms",
     {"/VERYSILENT", "/FROM=\\\\server\\share\\sendara", "/ALLUSERS", "/LOG=C:\\sendara.log"},
     TSwitchSyntax::GnuAndWindows,
     [](const TDeployOptions& o) {
         // /VERYSILENT is the Windows form of --unattended; /SILENT is that of --silent, which
         // sets a different option.
         EXPECT_TRUE(o.Unattended);
         EXPECT_TRUE(o.AllUsers);
         EXPECT_EQ(Utf8(o.From), "\\\\server\\share\\sendara");
         EXPECT_EQ(Utf8(o.Log), "C:\\sendara.log");
     }},
    {"WindowsAnyCase",
     {"/verysilent", "/Download=D:\\share", "/limitrate=2M", "/Credentials=C:\\c.txt"},
     TSwitchSyntax::GnuAndWindows,
     [](const TDeployOptions& o) {
         EXPECT_TRUE(o.Unattended);
         EXPECT_EQ(Utf8(o.DownloadTo), "D:\\share");
         // The rate is stored in bytes, with M as 1024 * 1024: "2M" gives 2097152.
         EXPECT_EQ(o.LimitRate, 2 * 1024 * 1024);
     }},
    {"GnuOnWindowsToo",
     {"--silent", "--dir=C:\\Aulas"},
     TSwitchSyntax::GnuAndWindows,
     [](const TDeployOptions& o) {
         EXPECT_TRUE(o.Silent);
         EXPECT_EQ(Utf8(o.Dir), "C:\\Aulas");
     }},
    {"SilentWindows",
     {"/SILENT", "/DIR=C:\\Aulas"},
     TSwitchSyntax::GnuAndWindows,
     [](const TDeployOptions& o) { EXPECT_TRUE(o.Silent); }},
    {"UnicodePaths",
     {"--unattended", "--dir=/home/maría/Año 2024"},
     TSwitchSyntax::Gnu,
     [](const TDeployOptions& o) { EXPECT_EQ(o.Dir, u"/home/maría/Año 2024"); }},
    {"Help", {"--help"}, TSwitchSyntax::Gnu, [](const TDeployOptions& o) { EXPECT_TRUE(o.Help); }},
    {"HelpWindows",
     {"/?"},
     TSwitchSyntax::GnuAndWindows,
     [](const TDeployOptions& o) { EXPECT_TRUE(o.Help); }},
};

class Taken : public ::testing::TestWithParam<TTakenCase> {};

TEST_P(Taken, MakesItsOptions) {
    const TTakenCase& c = GetParam();
    const TParsedOptions parsed = Parse(c.Arguments, c.Syntax);
    // An empty error means success. ASSERT ends the test here on a refusal, so Check does not add
    // misleading failures about options that were not filled in.
    ASSERT_EQ(parsed.Error, "");
    c.Check(parsed.Options);
}

// The full name of the first case is Switches/Taken.MakesItsOptions/GnuEquals, which a test filter
// can select.
INSTANTIATE_TEST_SUITE_P(Switches, Taken, ::testing::ValuesIn(TakenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Each stops the program: the error names the switch (never a value).
struct TRefusedCase {
    const char* Name;
    TArguments Arguments;
    TSwitchSyntax Syntax;
    // A fragment of the expected error. It must not be empty, since an empty text is found in any
    // string and the case would pass even when the arguments are accepted.
    const char* Says;
};

void PrintTo(const TRefusedCase& c, std::ostream* out) {
    *out << c.Name;
}

// Cases that are not about the mode give exactly one mode switch, so that a missing mode cannot be
// what stops them. Arguments are counted from 1: in {"--unattended", "k3y9"} the stray word is
// argument 2, and it is named by its position because it may itself be a password. The password
// switches are recognised just to be refused with advice, in both the joined and the separate
// form.
const TRefusedCase RefusedCases[] = {
    {"Unknown", {"--unattended", "--colour"}, TSwitchSyntax::Gnu, "unknown switch --colour"},
    {"UnknownWindows",
     {"/VERYSILENT", "/NORESTART"},
     TSwitchSyntax::GnuAndWindows,
     "unknown switch /NORESTART"},
    {"SlashOnLinuxIsNoSwitch",
     {"--unattended", "/VERYSILENT"},
     TSwitchSyntax::Gnu,
     "argument 2 is no switch"},
    {"StrayWord", {"--unattended", "k3y9"}, TSwitchSyntax::Gnu, "argument 2 is no switch"},
    {"MissingValue", {"--unattended", "--from"}, TSwitchSyntax::Gnu, "--from needs a value"},
    {"EmptyValue", {"--unattended", "--dir="}, TSwitchSyntax::Gnu, "--dir needs a value"},
    {"MissingWindowsValue",
     {"/VERYSILENT", "/DIR"},
     TSwitchSyntax::GnuAndWindows,
     "/DIR needs a value"},
    {"FlagWithValue", {"--unattended=yes"}, TSwitchSyntax::Gnu, "--unattended takes no value"},
    {"MalformedRate",
     {"--unattended", "--limit-rate=fast"},
     TSwitchSyntax::Gnu,
     "--limit-rate takes a rate"},
    {"ZeroRate",
     {"--unattended", "--limit-rate=0"},
     TSwitchSyntax::Gnu,
     "--limit-rate takes a rate"},
    {"Twice", {"--unattended", "--dir=a", "--dir=b"}, TSwitchSyntax::Gnu, "--dir is given twice"},
    {"NoMode", {"--from=/srv/s"}, TSwitchSyntax::Gnu, "--unattended (no window) or --silent"},
    {"BothModes", {"--unattended", "--silent"}, TSwitchSyntax::Gnu, "exclude each other"},
    {"DownloadAndFrom",
     {"--unattended", "--download-to=a", "--from=b"},
     TSwitchSyntax::Gnu,
     "--download-to and --from exclude each other"},
    {"DownloadWithDir",
     {"--unattended", "--download-to=a", "--dir=b"},
     TSwitchSyntax::Gnu,
     "installs nothing"},
    {"DirAndAllUsers",
     {"--unattended", "--dir=a", "--all-users"},
     TSwitchSyntax::Gnu,
     "--dir and --all-users exclude each other"},
    {"Password",
     {"--unattended", "--password=k3y9"},
     TSwitchSyntax::Gnu,
     "put it in a credentials file"},
    {"PasswordSeparate",
     {"--unattended", "--password", "k3y9"},
     TSwitchSyntax::Gnu,
     "put it in a credentials file"},
    {"Clave", {"--unattended", "--clave=k3y9"}, TSwitchSyntax::Gnu, "put it in a credentials file"},
    {"WindowsPassword",
     {"/VERYSILENT", "/PASSWORD=k3y9"},
     TSwitchSyntax::GnuAndWindows,
     "put it in a credentials file"},
    {"Pwd", {"--unattended", "--pwd=k3y9"}, TSwitchSyntax::Gnu, "put it in a credentials file"},
};

class Refused : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(Refused, SaysWhyWithoutTheValue) {
    const TRefusedCase& c = GetParam();
    const TParsedOptions parsed = Parse(c.Arguments, c.Syntax);
    // Also fails when the arguments are accepted: the error is then empty and the fragment is not
    // found in it.
    EXPECT_NE(parsed.Error.find(c.Says), std::string::npos) << parsed.Error;
    // Every password in the table is "k3y9", so this one search covers the joined, separate and
    // stray forms.
    EXPECT_EQ(parsed.Error.find("k3y9"), std::string::npos) << "a secret in " << parsed.Error;
}

INSTANTIATE_TEST_SUITE_P(Switches, Refused, ::testing::ValuesIn(RefusedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Rates, ReadAsCurlReadsThem) {
    // Zero stands for a text that is no usable rate, which is why --limit-rate=0 is refused like
    // --limit-rate=fast. K, M and G are powers of 1024 and a fraction is allowed: 1.5M is 1.5 *
    // 1048576 = 1572864. A digit must come before the point, and one suffix letter at most may
    // follow, so ".5M" and "5KB" give 0. So do "0.0001", which is less than one byte, and a number
    // too large for 64 bits.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"800000", 800000},
        {"500K", 500 * 1024},
        {"500k", 500 * 1024},
        {"2M", 2 * 1024 * 1024},
        {"1.5M", 1572864},
        {"1G", 1024LL * 1024 * 1024},
        {"", 0},
        {"K", 0},
        {"-5K", 0},
        {"1.2.3M", 0},
        {"5KB", 0},
        {".5M", 0},
        {"0.0001", 0},
        {"99999999999999999999G", 0},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(ParseRate(text), bytes) << text;
    }
}

TEST(Usage, NamesEverySwitchOfThePlatform) {
    const std::string gnu = UsageText(TSwitchSyntax::Gnu);
    const std::string windows = UsageText(TSwitchSyntax::GnuAndWindows);
    // The dashed forms must appear in both texts, since Windows takes them as well.
    for (const char* name :
         {"--unattended", "--silent", "--credentials=FILE", "--download-to=DIR", "--from=DIR",
          "--dir=DIR", "--all-users", "--log=FILE", "--limit-rate=RATE", "--help"}) {
        EXPECT_NE(gnu.find(name), std::string::npos) << name;
        EXPECT_NE(windows.find(name), std::string::npos) << name;
    }
    // The search is case-sensitive and includes the slash, so "--silent" in the Gnu text does not
    // count as "/SILENT". The Gnu text must leave these out because that syntax refuses them.
    for (const char* name :
         {"/VERYSILENT", "/SILENT", "/DOWNLOAD=DIR", "/ALLUSERS", "/LIMITRATE", "/?"}) {
        EXPECT_NE(windows.find(name), std::string::npos) << name;
        EXPECT_EQ(gnu.find(name), std::string::npos) << name;
    }
}

} // namespace
