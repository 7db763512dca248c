// zfcli extract: what it writes, the lines it prints and its exit status.

#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// These tests run zfcli as a child process on small archives and judge it by its exit status, its
// error text and the files it leaves. Archive writes the bytes into the test's temporary folder,
// Run puts the program and its command before the arguments, and Out reads back one extracted
// file. The statuses seen are 0 when nothing failed, 1 when an item failed, was kept damaged or
// was skipped for want of an answer, and 2 when the archive or the command line is unusable. Runs
// within one test share the output folder, so their order matters.
const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";
const std::string Encrypted = std::string(SENDARA_TEST_DATA_DIR) + "/pkware-encrypted.zip";

ziptest::ZipItem Item(std::string name, std::string data) {
    ziptest::ZipItem item;
    item.Name = std::move(name);
    item.Data = std::move(data);
    // Method 8 is deflate in the ZIP format.
    item.Method = 8;
    return item;
}

// good.txt, lib/x.dll, then bad.txt whose recorded CRC-32 is wrong, then last.txt.
std::string MixedArchive() {
    ziptest::ZipSpec layout;
    layout.Items = {Item("good.txt", "good\n"), Item("lib/x.dll", "MZ\n"), Item("bad.txt", "bad\n"),
                    Item("last.txt", "last\n")};
    ziptest::ZipImage image = ziptest::BuildZip(layout);
    // The index follows the order of Items, so 2 is bad.txt; an item put before it would move the
    // damage. Only the checksum in the central directory is changed, so the data still unpacks to
    // "bad\n".
    image.Put32(image.CentralHeaders[2] + ziptest::central::Crc, 0xDEADBEEF);
    return image.Bytes;
}

// The path as the system takes it beyond 260 characters: on Windows with the
// "\\?\" prefix, which only an absolute path with backslashes may carry.
std::filesystem::path LongPath(const std::filesystem::path& path) {
    // An ordinary if, not a preprocessor one, so both branches must compile on each system.
    if (std::filesystem::path::preferred_separator == '/') {
        return path;
    }
    return std::filesystem::path(u"\\\\?\\" +
                                 std::filesystem::absolute(path).make_preferred().u16string());
}

class ZfcliExtract : public testing::Test {
protected:
    ziptest::ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {Zfcli, "extract"});
        return ziptest::RunProcess(args);
    }
    std::string Out(const std::string& name) const {
        const auto path = dir_ / "out" / name;
        // The marker tells an absent file from an empty one.
        return std::filesystem::exists(path) ? ziptest::ReadFile(path) : "<missing>";
    }
    // Each call replaces the same a.zip, so a path returned earlier then leads to the new bytes.
    std::string Archive(const std::string& bytes) const {
        ziptest::WriteFile(dir_ / "a.zip", bytes);
        return (dir_ / "a.zip").string();
    }
    // The folder is not created here: zfcli has to make it, and a test can tell from its absence
    // that nothing was extracted.
    std::string Dest() const { return (dir_ / "out").string(); }

    ziptest::TempDir dir_;
};

TEST_F(ZfcliExtract, IgnoresAFailedItemAfterOneLineAndExits1) {
    const auto result = Run({Archive(MixedArchive()), Dest(), "--exclude", "*.dll"});
    EXPECT_EQ(result.ExitCode, 1);
    // The comparison is exact, so neither the excluded item nor the items that succeed may add a
    // line.
    EXPECT_EQ(result.Err, "failed: bad.txt: Invalid size or check sum of file or unsupported "
                          "compression format - Native error: 00008\n");
    EXPECT_EQ(Out("good.txt"), "good\n");
    EXPECT_EQ(Out("bad.txt"), "<missing>");
    // This item comes after the damaged one, so its presence shows that extraction went on.
    EXPECT_EQ(Out("last.txt"), "last\n");
    EXPECT_EQ(Out("lib/x.dll"), "<missing>");
}

TEST_F(ZfcliExtract, ExitsZeroWhenEverySelectedItemVerified) {
    // bad.txt matches both patterns, and the exclusion wins; lib/x.dll is left out because no
    // inclusion matches it.
    const auto result =
        Run({Archive(MixedArchive()), Dest(), "--include", "*.txt", "--exclude", "bad*"});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(Out("good.txt"), "good\n");
    EXPECT_EQ(Out("lib/x.dll"), "<missing>");
}

TEST_F(ZfcliExtract, KeepsDamagedItemsWhenAskedButSaysSoAndExits1) {
    const auto result = Run({Archive(MixedArchive()), Dest(), "--keep-corrupted"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.Err, "kept, but failed its checks: bad.txt\n");
    EXPECT_EQ(Out("bad.txt"), "bad\n");
    EXPECT_EQ(Out("last.txt"), "last\n");

    const auto clean =
        Run({Archive(MixedArchive()), Dest(), "--keep-corrupted", "--exclude", "bad*"});
    // With the damaged item left out the status is 0, so it is the failed check and not the option
    // that causes the 1 above.
    EXPECT_EQ(clean.ExitCode, 0) << clean.Err;
}

TEST_F(ZfcliExtract, WithoutATerminalPasswordRequestsAreSkipped) {
    const auto skipped = Run({Encrypted, Dest()});
    EXPECT_EQ(skipped.ExitCode, 1);
    EXPECT_EQ(Out("one.txt"), "<missing>");
    // An item that needs no password is still extracted after others are skipped.
    EXPECT_EQ(Out("plain.txt"), "plain\n");
    // The password is given in UTF-8 and kept in Windows-1252, as zip -P stored it.
    const auto opened = Run({Encrypted, Dest(), "--password", "Sendara\xC3\xB1"});
    EXPECT_EQ(opened.ExitCode, 0) << opened.Err;
    EXPECT_EQ(Out("two.txt"), "two\n");
}

TEST_F(ZfcliExtract, OverwriteModesDecideAboutExistingFiles) {
    const std::string archive = Archive(MixedArchive());
    std::filesystem::create_directories(dir_ / "out");
    ziptest::WriteFile(dir_ / "out" / "good.txt", "mine");
    // Leaving an existing file alone is what "never" asks for, so it does not count as a failure.
    EXPECT_EQ(Run({archive, Dest(), "--include", "good.txt", "--overwrite", "never"}).ExitCode, 0);
    EXPECT_EQ(Out("good.txt"), "mine");
    // Nobody can answer the question: No, and the item counts as skipped.
    EXPECT_EQ(Run({archive, Dest(), "--include", "good.txt", "--overwrite", "prompt"}).ExitCode, 1);
    EXPECT_EQ(Out("good.txt"), "mine");
    // Without the option, existing files are replaced.
    EXPECT_EQ(Run({archive, Dest(), "--include", "good.txt"}).ExitCode, 0);
    EXPECT_EQ(Out("good.txt"), "good\n");
}

TEST_F(ZfcliExtract, AnArchiveThatCannotBeOpenedOrAWrongCommandLineExits2) {
    const auto missing = Run({(dir_ / "none.zip").string(), Dest()});
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_NE(missing.Err.find("Native error: 00012"), std::string::npos) << missing.Err;
    EXPECT_EQ(Run({Archive("not a zip"), Dest()}).ExitCode, 2);
    EXPECT_EQ(Run({Archive(MixedArchive())}).ExitCode, 2);
    EXPECT_EQ(Run({Archive(MixedArchive()), Dest(), "--overwrite", "sometimes"}).ExitCode, 2);
    // This covers all the runs above: none of them may create the output folder before giving up.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
}

// Items whose full path passes the 260 characters of a plain Windows path
// are written whole, and so is the item replacing one of them.
TEST_F(ZfcliExtract, ItemsBeyondTwoHundredSixtyCharactersAreWritten) {
    const std::string segment(60, 'd');
    std::string folder;
    // Each level adds 60 + 1 + 1 = 62 characters, so five levels and "deep.txt" make 318, past the
    // limit wherever the temporary folder lies. A single name has only 61, well within what file
    // systems take.
    for (int level = 0; level < 5; ++level) {
        folder += segment + std::to_string(level) + "/";
    }
    const std::string deep = folder + "deep.txt";
    ziptest::ZipSpec layout;
    layout.Items = {Item(folder, ""), Item(deep, "deep\n")};
    const std::string archive = Archive(ziptest::BuildZip(layout).Bytes);
    ASSERT_GT((dir_ / "out" / deep).string().size(), 260u);
    // The first run creates the file and the second finds it there and has to replace it.
    for (int run = 0; run < 2; ++run) {
        const auto result = Run({archive, Dest()});
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(ziptest::ReadFile(LongPath(dir_ / "out" / deep)), "deep\n") << "run " << run;
    }
}

} // namespace
