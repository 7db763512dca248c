/*
 * Runs the zfcli program as a child process and checks its exit code and output for the list
 * command, for wrong command lines and for the help options. Archives are built in memory from a
 * ZipSpec, written to a temporary folder and passed by path, so the expected listing follows from
 * the values that made the archive. A listing or help exits with 0, an unreadable archive or a
 * wrong command line with 2.
 */
#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

namespace {

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";

TEST(ZfcliList, PrintsOneLinePerItemThenTotals) {
    ziptest::ZipSpec layout;
    layout.Items.resize(2);
    layout.Items[0].Name = "caf\xC3\xA9.txt";
    layout.Items[0].Flags = 0x0800;
    layout.Items[0].Data = "hello";
    layout.Items[0].ModDate = static_cast<std::uint16_t>((44 << 9) | (2 << 5) | 29); // 2024-02-29
    // DOS times count seconds in steps of two, so 29 must be printed as 58. The date above counts
    // years from 1980: 44 + 1980 = 2024.
    layout.Items[0].ModTime = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
    layout.Items[1].Name = "dir/";
    layout.Items[1].ExternalAttributes = 0x10;
    // Although named like a folder, this item carries 1000 bytes, which the listing must still
    // show and add to the totals.
    layout.Items[1].Method = 8;
    layout.Items[1].Data = std::string(1000, 'z');
    ziptest::TempDir dir;
    ziptest::WriteFile(dir / "a.zip", ziptest::BuildZip(layout).Bytes);

    const auto result = ziptest::RunProcess({Zfcli, "list", (dir / "a.zip").string()});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", ziptest::Crc32(std::string(1000, 'z')));
    const std::string packed = std::to_string(ziptest::Deflate(std::string(1000, 'z')).size());
    // The unpacked size comes before the packed one. The last line sums both columns over the two
    // items, 5 + 1000 = 1005 for the first.
    EXPECT_EQ(result.Out, "caf\xC3\xA9.txt\t5\t5\t0\t3610a686\t2024-02-29 23:59:58\t00000020\n"
                          "dir/\t1000\t" +
                              packed + "\t8\t" + crc +
                              "\t2024-01-01 12:00:00\t00000010\n"
                              "2 items\t1005\t" +
                              std::to_string(5 + std::stoi(packed)) + "\n");
}

TEST(ZfcliList, ErrorsPrintTheMessageAndExit2) {
    ziptest::TempDir dir;
    ziptest::WriteFile(dir / "text.zip", "plain text\n");
    const struct {
        std::string Path;
        std::string Message;
    } cases[] = {
        {(dir / "text.zip").string(), "Invalid archive file. - Native error: 00035\n"},
        {(dir / "none.zip").string(),
         "File \"" + (dir / "none.zip").string() + "\" not found - Native error: 00012\n"},
    };
    for (const auto& c : cases) {
        const auto result = ziptest::RunProcess({Zfcli, "list", c.Path});
        EXPECT_EQ(result.ExitCode, 2);
        EXPECT_EQ(result.Err, c.Message);
        EXPECT_TRUE(result.Out.empty());
    }
}

TEST(ZfcliList, WrongCommandLineExits2) {
    EXPECT_EQ(ziptest::RunProcess({Zfcli}).ExitCode, 2);
    EXPECT_EQ(ziptest::RunProcess({Zfcli, "list"}).ExitCode, 2);
    EXPECT_EQ(ziptest::RunProcess({Zfcli, "nosuch", "x"}).ExitCode, 2);
}

TEST(ZfcliList, HelpPrintsTheUsageOfEveryCommandAndExits0) {
    for (const char* option : {"--help", "-h"}) {
        const auto result = ziptest::RunProcess({Zfcli, option});
        EXPECT_EQ(result.ExitCode, 0) << option;
        // A search backwards from position 0 can match only there, so the usage must be the very
        // first output.
        EXPECT_EQ(result.Out.rfind("usage:\n", 0), 0u) << result.Out;
        EXPECT_NE(result.Out.find("  zfcli list ARCHIVE"), std::string::npos) << result.Out;
        EXPECT_NE(result.Out.find("  zfcli extract ARCHIVE DEST"), std::string::npos) << result.Out;
        EXPECT_EQ(result.Err, "");
    }
}

} // namespace
