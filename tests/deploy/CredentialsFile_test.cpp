// The credentials file: what it may hold and how each fault is named, by
// field or line and never by value.
#include "app/deploy/CredentialsFile.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Bytes is the file as stored, in UTF-8; Inputs holds the values expected from it, already in
// Windows-1252.
struct TReadCase {
    const char* Name;
    std::string Bytes;
    TSignInInputs Inputs;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in its messages
// instead of a dump of the struct's bytes.
void PrintTo(const TReadCase& c, std::ostream* out) {
    *out << c.Name;
}

// A byte order mark and the CR of a line end must not reach a key or a value. A line is split at
// its first equals sign and the value is not trimmed: "clave=a=b " gives "a=b " with its final
// space. Characters outside ASCII shrink to one byte: é, two bytes in UTF-8, becomes E9, and the
// euro sign, three bytes, becomes 80.
const TReadCase ReadCases[] = {
    {"Plain",
     "identificador=abc123\nclave=k3y9\npersona=Ana Ruiz\n",
     {"abc123"_ansi, "k3y9"_ansi, "Ana Ruiz"_ansi}},
    {"CrLfAndBom",
     "\xEF\xBB\xBFidentificador=abc123\r\nclave=k3y9\r\npersona=Ana Ruiz\r\n",
     {"abc123"_ansi, "k3y9"_ansi, "Ana Ruiz"_ansi}},
    {"NoFinalBreak",
     "identificador=abc123\nclave=k3y9\npersona=Ana Ruiz",
     {"abc123"_ansi, "k3y9"_ansi, "Ana Ruiz"_ansi}},
    {"CommentsAndBlankLinesAnyOrder",
     "# colegio\n\npersona=José Muñoz\nclave=a=b \nidentificador=abc123\n",
     {"abc123"_ansi, "a=b "_ansi, "Jos\xE9 Mu\xF1oz"_ansi}},
    {"EuroSign",
     "identificador=abc\nclave=k3y9\npersona=Ana Ruiz €\n",
     {"abc"_ansi, "k3y9"_ansi, "Ana Ruiz \x80"_ansi}},
};

class Reads : public ::testing::TestWithParam<TReadCase> {};

TEST_P(Reads, TheThreeInputsInWindows1252) {
    const TSignInInputs inputs = ParseCredentials(GetParam().Bytes);
    EXPECT_EQ(inputs.Identifier.Bytes(), GetParam().Inputs.Identifier.Bytes());
    EXPECT_EQ(inputs.Password.Bytes(), GetParam().Inputs.Password.Bytes());
    EXPECT_EQ(inputs.Person.Bytes(), GetParam().Inputs.Person.Bytes());
}

// The case's name becomes the end of the test's name, so it must be unique within the table and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, Reads, ::testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Says is a fragment that the error's text must contain, not the whole message.
struct TRefusedCase {
    const char* Name;
    std::string Bytes;
    const char* Says;
};

void PrintTo(const TRefusedCase& c, std::ostream* out) {
    *out << c.Name;
}

// The password of every case is "k3y9", which no error may repeat.
const TRefusedCase RefusedCases[] = {
    {"Missing", "identificador=abc\nclave=k3y9\n", "persona is missing"},
    {"Twice", "identificador=abc\nclave=k3y9\nclave=k3y9\npersona=Ana Ruiz\n",
     "clave is given twice"},
    {"UnknownKey", "identificador=abc\npassword=k3y9\npersona=Ana Ruiz\n",
     "line 2 has a key other"},
    {"NoEquals", "identificador=abc\nk3y9\npersona=Ana Ruiz\n", "line 2 is no"},
    {"OutsideWindows1252", "identificador=abc\nclave=k3y9\npersona=Ana Ruiz \xE2\x9C\x93\n",
     "persona (line 3) is not UTF-8, or holds a character that Windows-1252"},
    {"NotUtf8", "identificador=abc\nclave=k3y\xE9\npersona=Ana Ruiz\n",
     "clave (line 2) is not UTF-8"},
    {"Empty", "", "identificador is missing"},
};

class Refuses : public ::testing::TestWithParam<TRefusedCase> {};

TEST_P(Refuses, NamingTheFieldNotTheValue) {
    try {
        ParseCredentials(GetParam().Bytes);
        // Reached only when the parser accepts the bytes; FAIL records the failure and returns,
        // without passing through the handler below.
        FAIL() << "taken";
    } catch (const ECredentialsFile& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find(GetParam().Says), std::string::npos) << what;
        // Looks for "k3y" and not the full "k3y9", because the password of the NotUtf8 case is
        // "k3y" followed by the byte E9; the shorter text catches a leak in that case too.
        EXPECT_EQ(what.find("k3y"), std::string::npos) << "a secret in " << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Refuses, ::testing::ValuesIn(RefusedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(CredentialsFile, AMissingFileIsNamedAsUnreadable) {
    const ziptest::TempDir dir;
    try {
        ReadCredentialsFile((dir.Path() / "none.txt").u16string());
        FAIL() << "taken";
    } catch (const ECredentialsFile& error) {
        // The failed open arrives as the same exception type as a faulty content, so the test
        // tells them apart by the text.
        EXPECT_NE(std::string(error.what()).find("cannot be read"), std::string::npos);
    }
}

TEST(CredentialsFile, AFileAsLargeAsNoCredentialsFileIsRefused) {
    const ziptest::TempDir dir;
    const fs::path file = dir.Path() / "big.txt";
    // The filler is a comment line and the three fields after it are valid, so nothing but the
    // size, just over 70,000 bytes, gives a reason to refuse the file.
    ziptest::WriteFile(file, "# " + std::string(70'000, 'x') +
                                 "\nidentificador=a\nclave=k3y9\n"
                                 "persona=Ana Ruiz\n");
    // Without this the file would keep the mode that the umask gives it, and on Linux the refusal
    // could come from that mode. EXPECT_THROW checks only the type and would not notice.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_THROW(ReadCredentialsFile(file.u16string()), ECredentialsFile);
}

} // namespace
