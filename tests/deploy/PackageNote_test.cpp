// The package's note: written whole and read back; a note that is no note
// (a damaged or foreign file) is none.
#include "app/deploy/ExitCode.h"
#include "app/deploy/PackageNote.h"
#include "tests/common/FileTree.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

namespace {

// Fills in every field, with values that agree with each other: 3145728 is 3 x 1024 x 1024, or
// 300000 in hexadecimal, as in the ETag. The quotes belong to the ETag's value, and the digest has
// the 64 hexadecimal digits of a SHA-256.
TPackageNote ANote() {
    return {.SchoolYear = "23_24",
            .Identifier = "abc123",
            .Customer = "Colegio San José",
            .Invoice = "Factura23_24.pdf",
            .Package = "sendara.zip",
            .Size = 3145728,
            .ETag = "\"5f2a-300000\"",
            .LastModified = "Mon, 02 Sep 2024 08:00:00 GMT",
            .Sha256 = std::string(64, 'a')};
}

TEST(PackageNote, IsWrittenWholeAndReadBack) {
    const ziptest::TempDir folder;
    WritePackageNote(folder.Path().u16string(), ANote());
    // The exact set shows that writing leaves no temporary file beside the note.
    EXPECT_EQ(TreeBelow(folder.Path()), std::set<std::string>{"sendara.zip.note"});
    const std::string text = ziptest::ReadFile(folder.Path() / "sendara.zip.note");
    EXPECT_EQ(text, FormatPackageNote(ANote()));
    EXPECT_NE(text.find("customer=Colegio San José\n"), std::string::npos) << "UTF-8";
    const std::optional<TPackageNote> read = ReadPackageNote(folder.Path().u16string());
    ASSERT_TRUE(read);
    // Comparing the formatted texts covers every field that is written, without needing an
    // equality operator on the type.
    EXPECT_EQ(FormatPackageNote(*read), FormatPackageNote(ANote()));
}

TEST(PackageNote, WithoutItsPackageSizeOrDigestIsNone) {
    const std::string whole = FormatPackageNote(ANote());
    EXPECT_TRUE(ParsePackageNote(whole));
    EXPECT_TRUE(ParsePackageNote(whole + "a-later-key=x\n")) << "a later version's key";
    for (const char* line : {"package=sendara.zip\n", "size=3145728\n"}) {
        std::string text = whole;
        // The line is erased with its newline, so the rest stays well formed. If the format
        // changed and the line were not found, erase would throw and not let the case pass
        // unnoticed.
        text.erase(text.find(line), std::string(line).size());
        EXPECT_FALSE(ParsePackageNote(text)) << line;
    }
    // Each line is added to a complete note, so size and sha256 occur twice. The valid first value
    // does not save the note: a bad line spoils it wherever it stands.
    for (const char* bad : {"size=-1\n", "size=12x\n", "sha256=XYZ\n", "just a line\n"}) {
        EXPECT_FALSE(ParsePackageNote(whole + bad)) << bad;
    }
    EXPECT_FALSE(ParsePackageNote("<html>Not found</html>"));
    const ziptest::TempDir empty;
    EXPECT_FALSE(ReadPackageNote(empty.Path().u16string()));
}

// The share's note names the files an installation reads and copies: only
// names in the note's own folder are taken.
TEST(PackageNote, NamingAFileOutsideItsFolderIsNone) {
    const std::string whole = FormatPackageNote(ANote());
    // Separators of both systems, a drive prefix and the two dot names are refused on every
    // platform, since a share may be written on one system and read on another.
    for (const char* line :
         {"package=../sendara.zip\n", "package=/etc/shadow\n", "invoice=..\\..\\secret.pdf\n",
          "invoice=C:secret.pdf\n", "invoice=..\n", "package=.\n"}) {
        EXPECT_FALSE(ParsePackageNote(whole + line)) << line;
    }
    // The counterpart to the refusals: spaces, parentheses and inner dots are allowed, and a
    // repeated key with a valid value does no harm.
    EXPECT_TRUE(ParsePackageNote(whole + "invoice=Factura 23_24 (copia).pdf\n"));
}

TEST(ExitCodes, EachOutcomeHasItsCode) {
    // Deployment tools act on these numbers, so changing one breaks their scripts. Done and
    // Unchanged share 0, because a share that is already current is a success. 7 is not in this
    // table; the refusal under LocalSystem ends with it.
    const std::pair<TFlowOutcome, int> cases[] = {
        {TFlowOutcome::Done, 0},          {TFlowOutcome::Unchanged, 0},
        {TFlowOutcome::SignInRefused, 1}, {TFlowOutcome::Usage, 2},
        {TFlowOutcome::Network, 3},       {TFlowOutcome::PackageDamaged, 4},
        {TFlowOutcome::CannotWrite, 5},   {TFlowOutcome::Cancelled, 6},
        {TFlowOutcome::Refused, 8},
    };
    for (const auto& [outcome, code] : cases) {
        EXPECT_EQ(static_cast<int>(ExitCodeOf(outcome)), code) << NameOf(outcome);
    }
}

} // namespace
