#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

namespace {

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";

TEST(ZfcliList, PrintsOneLinePerItemThenTotals) {
    ziptest::ZipSpec layout;
    layout.items.resize(2);
    layout.items[0].name = "caf\xC3\xA9.txt";
    layout.items[0].flags = 0x0800;
    layout.items[0].data = "hello";
    layout.items[0].modDate = static_cast<std::uint16_t>((44 << 9) | (2 << 5) | 29); // 2024-02-29
    layout.items[0].modTime = static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29);
    layout.items[1].name = "dir/";
    layout.items[1].externalAttributes = 0x10;
    layout.items[1].method = 8;
    layout.items[1].data = std::string(1000, 'z');
    ziptest::TempDir dir;
    ziptest::WriteFile(dir / "a.zip", ziptest::BuildZip(layout).bytes);

    const auto result = ziptest::RunProcess({Zfcli, "list", (dir / "a.zip").string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", ziptest::Crc32(std::string(1000, 'z')));
    const std::string packed = std::to_string(ziptest::Deflate(std::string(1000, 'z')).size());
    EXPECT_EQ(result.out, "caf\xC3\xA9.txt\t5\t5\t0\t3610a686\t2024-02-29 23:59:58\t00000020\n"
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
        std::string path;
        std::string message;
    } cases[] = {
        {(dir / "text.zip").string(), "Invalid archive file. - Native error: 00035\n"},
        {(dir / "none.zip").string(),
         "File \"" + (dir / "none.zip").string() + "\" not found - Native error: 00012\n"},
    };
    for (const auto& c : cases) {
        const auto result = ziptest::RunProcess({Zfcli, "list", c.path});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, c.message);
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(ZfcliList, WrongCommandLineExits2) {
    EXPECT_EQ(ziptest::RunProcess({Zfcli}).exitCode, 2);
    EXPECT_EQ(ziptest::RunProcess({Zfcli, "list"}).exitCode, 2);
    EXPECT_EQ(ziptest::RunProcess({Zfcli, "nosuch", "x"}).exitCode, 2);
}

TEST(ZfcliList, HelpPrintsTheUsageOfEveryCommandAndExits0) {
    for (const char* option : {"--help", "-h"}) {
        const auto result = ziptest::RunProcess({Zfcli, option});
        EXPECT_EQ(result.exitCode, 0) << option;
        EXPECT_EQ(result.out.rfind("usage:\n", 0), 0u) << result.out;
        EXPECT_NE(result.out.find("  zfcli list ARCHIVE"), std::string::npos) << result.out;
        EXPECT_NE(result.out.find("  zfcli extract ARCHIVE DEST"), std::string::npos) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

} // namespace
