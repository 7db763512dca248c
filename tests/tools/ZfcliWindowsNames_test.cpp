// zfcli extract of names that Windows stores otherwise than they are written
// ("space.dll ", "dotspace.dll. ") and of device names (NUL, aux.txt,
// sub\nul.dat): on Windows the ".dll" exclusion sees the stored names, and no
// device is written to, so each of those items fails and the run says so;
// elsewhere they are ordinary names, written as they stand.

#include "platform/FileSystem.h"
#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";

std::vector<std::string> TreeOf(const fs::path& root) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        paths.push_back(fs::relative(entry.path(), root).generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(ZfcliWindowsNames, DllSpellingsAreExcludedAndDevicesFail) {
    ziptest::ZipSpec layout;
    for (const char* name :
         {"space.dll ", "dotspace.dll. ", "NUL", "aux.txt", "sub/nul.dat", "keep.txt"}) {
        ziptest::ZipItem item;
        item.Name = name;
        item.Data = std::string("data of ") + name;
        item.Method = 8;
        layout.Items.push_back(item);
    }
    ziptest::TempDir dir;
    ziptest::WriteFile(dir / "a.zip", ziptest::BuildZip(layout).Bytes);
    const fs::path dest = dir / "out";
    const auto result = ziptest::RunProcess(
        {Zfcli, "extract", (dir / "a.zip").string(), dest.string(), "--exclude", "*.dll"});
    if (!platform::HasWindowsNameRules()) {
        EXPECT_EQ(result.ExitCode, 0) << result.Err;
        EXPECT_EQ(TreeOf(dest),
                  (std::vector<std::string>{"NUL", "aux.txt", "dotspace.dll. ", "keep.txt",
                                            "space.dll ", "sub", "sub/nul.dat"}));
        return;
    }
    EXPECT_EQ(result.ExitCode, 1);
    const std::string out = dest.string();
    EXPECT_EQ(result.Err, "failed: NUL: Cannot create file \"" + out +
                              "\\NUL\" - Native error: 00019\n"
                              "failed: aux.txt: Cannot create file \"" +
                              out +
                              "\\aux.txt\" - Native error: 00019\n"
                              "failed: sub\\nul.dat: Cannot create file \"" +
                              out + "\\sub\\nul.dat\" - Native error: 00019\n");
    EXPECT_EQ(TreeOf(dest), std::vector<std::string>{"keep.txt"});
}

} // namespace
