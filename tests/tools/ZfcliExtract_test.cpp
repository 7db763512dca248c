// zfcli extract: what it writes, the lines it prints and its exit status.

#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";
const std::string Encrypted = std::string(SENDARA_TEST_DATA_DIR) + "/pkware-encrypted.zip";

ziptest::ZipItem Item(std::string name, std::string data) {
    ziptest::ZipItem item;
    item.name = std::move(name);
    item.data = std::move(data);
    item.method = 8;
    return item;
}

// good.txt, lib/x.dll, then bad.txt whose recorded CRC-32 is wrong, then last.txt.
std::string MixedArchive() {
    ziptest::ZipSpec layout;
    layout.items = {Item("good.txt", "good\n"), Item("lib/x.dll", "MZ\n"), Item("bad.txt", "bad\n"),
                    Item("last.txt", "last\n")};
    ziptest::ZipImage image = ziptest::BuildZip(layout);
    image.Put32(image.centralHeaders[2] + ziptest::central::Crc, 0xDEADBEEF);
    return image.bytes;
}

class ZfcliExtract : public testing::Test {
protected:
    ziptest::ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {Zfcli, "extract"});
        return ziptest::RunProcess(args);
    }
    std::string Out(const std::string& name) const {
        const auto path = Dir / "out" / name;
        return std::filesystem::exists(path) ? ziptest::ReadFile(path) : "<missing>";
    }
    std::string Archive(const std::string& bytes) const {
        ziptest::WriteFile(Dir / "a.zip", bytes);
        return (Dir / "a.zip").string();
    }
    std::string Dest() const { return (Dir / "out").string(); }

    ziptest::TempDir Dir;
};

TEST_F(ZfcliExtract, IgnoresAFailedItemAfterOneLineAndExits1) {
    const auto result = Run({Archive(MixedArchive()), Dest(), "--exclude", "*.dll"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "failed: bad.txt: Invalid size or check sum of file or unsupported "
                          "compression format - Native error: 00008\n");
    EXPECT_EQ(Out("good.txt"), "good\n");
    EXPECT_EQ(Out("bad.txt"), "<missing>");
    EXPECT_EQ(Out("last.txt"), "last\n");
    EXPECT_EQ(Out("lib/x.dll"), "<missing>");
}

TEST_F(ZfcliExtract, ExitsZeroWhenEverySelectedItemVerified) {
    const auto result =
        Run({Archive(MixedArchive()), Dest(), "--include", "*.txt", "--exclude", "bad*"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(Out("good.txt"), "good\n");
    EXPECT_EQ(Out("lib/x.dll"), "<missing>");
}

TEST_F(ZfcliExtract, KeepsDamagedItemsWhenAskedButSaysSoAndExits1) {
    const auto result = Run({Archive(MixedArchive()), Dest(), "--keep-corrupted"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "kept, but failed its checks: bad.txt\n");
    EXPECT_EQ(Out("bad.txt"), "bad\n");
    EXPECT_EQ(Out("last.txt"), "last\n");

    const auto clean =
        Run({Archive(MixedArchive()), Dest(), "--keep-corrupted", "--exclude", "bad*"});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
}

TEST_F(ZfcliExtract, WithoutATerminalPasswordRequestsAreSkipped) {
    const auto skipped = Run({Encrypted, Dest()});
    EXPECT_EQ(skipped.exitCode, 1);
    EXPECT_EQ(Out("one.txt"), "<missing>");
    EXPECT_EQ(Out("plain.txt"), "plain\n");
    // The password is given in UTF-8 and kept in Windows-1252, as zip -P stored it.
    const auto opened = Run({Encrypted, Dest(), "--password", "Sendara\xC3\xB1"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_EQ(Out("two.txt"), "two\n");
}

TEST_F(ZfcliExtract, OverwriteModesDecideAboutExistingFiles) {
    const std::string archive = Archive(MixedArchive());
    std::filesystem::create_directories(Dir / "out");
    ziptest::WriteFile(Dir / "out" / "good.txt", "mine");
    EXPECT_EQ(Run({archive, Dest(), "--include", "good.txt", "--overwrite", "never"}).exitCode, 0);
    EXPECT_EQ(Out("good.txt"), "mine");
    // Nobody can answer the question: No, and the item counts as skipped.
    EXPECT_EQ(Run({archive, Dest(), "--include", "good.txt", "--overwrite", "prompt"}).exitCode, 1);
    EXPECT_EQ(Out("good.txt"), "mine");
    EXPECT_EQ(Run({archive, Dest(), "--include", "good.txt"}).exitCode, 0);
    EXPECT_EQ(Out("good.txt"), "good\n");
}

TEST_F(ZfcliExtract, AnArchiveThatCannotBeOpenedOrAWrongCommandLineExits2) {
    const auto missing = Run({(Dir / "none.zip").string(), Dest()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Native error: 00012"), std::string::npos) << missing.err;
    EXPECT_EQ(Run({Archive("not a zip"), Dest()}).exitCode, 2);
    EXPECT_EQ(Run({Archive(MixedArchive())}).exitCode, 2);
    EXPECT_EQ(Run({Archive(MixedArchive()), Dest(), "--overwrite", "sometimes"}).exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(Dir / "out"));
}

} // namespace
