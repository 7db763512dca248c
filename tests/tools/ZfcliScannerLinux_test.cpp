// zfcli extract while a stand-in virus scanner holds every close of a file
// written: every file is still whole, and closed by zfcli itself before it
// ends (the log of closes has each one, once).

#include "support/StandInScannerLinux.h"
#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"
#include "tests/common/ZipWriterExtras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";

TEST(ZfcliUnderAScanner, ClosesEveryFileItWroteBeforeItEnds) {
    const ziptest::TempDir dir;
    std::map<std::string, std::string> texts;
    ziptest::ZipSpec layout;
    for (int i = 0; i < 40; ++i) {
        ziptest::ZipItem item;
        item.Name = "folder" + std::to_string(i % 3) + "/item" + std::to_string(i) + ".txt";
        item.Data = i % 4 == 0 ? ziptest::Incompressible(70000, i) : "item " + std::to_string(i);
        item.Method = i % 2 == 0 ? 8 : 0;
        texts["item" + std::to_string(i) + ".txt"] = item.Data;
        layout.Items.push_back(item);
    }
    ziptest::WriteFile(dir / "a.zip", ziptest::BuildZip(layout).Bytes);
    const ziptest::TStandInScanner scanner(dir / "closes.log", 5);
    const ziptest::ProcessResult result =
        ziptest::RunProcess({Zfcli, "extract", (dir / "a.zip").string(), (dir / "out").string()});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    std::vector<std::string> closed = scanner.Closed();
    std::sort(closed.begin(), closed.end());
    std::vector<std::string> written;
    for (const auto& [name, text] : texts) {
        written.push_back(name);
    }
    EXPECT_EQ(closed, written);
    for (const ziptest::ZipItem& item : layout.Items) {
        EXPECT_EQ(ziptest::ReadFile(dir / "out" / item.Name), item.Data) << item.Name;
    }
}

} // namespace
