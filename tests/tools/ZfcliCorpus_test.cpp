// zfcli list over every archive of the shared corpus: each one is listed or
// refused with a message, never a crash. Skipped where the corpus is absent.

#include "tests/common/Corpus.h"
#include "tests/common/RunProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";
using ziptest::CorpusDir;

TEST(ZfcliCorpus, EveryArchiveIsListedOrRefused) {
    if (!ziptest::HaveCorpus()) {
        GTEST_SKIP() << "no corpus at " << CorpusDir();
    }
    int listed = 0;
    for (const std::string& file : ziptest::CorpusFiles()) {
        const auto result = ziptest::RunProcess({Zfcli, "list", (CorpusDir() / file).string()});
        ASSERT_TRUE(result.ExitCode == 0 || result.ExitCode == 2)
            << file << ": exit code " << result.ExitCode << ", errors: " << result.Err;
        if (result.ExitCode == 2) {
            EXPECT_NE(result.Err.find(" - Native error: "), std::string::npos) << result.Err;
        } else {
            ++listed;
        }
    }
    EXPECT_GT(listed, 0);
}

// A Zip64 end record claiming 2^64 - 1 entries in a file of a few hundred
// bytes: the item array is sized by what the file can hold, so the listing
// succeeds. (Its peak memory is checked on Linux, where it is the program's own.)
TEST(ZfcliCorpus, ForgedEntryCountIsListed) {
    const fs::path forged = CorpusDir() / "go/derived/cve-2021-33196-huge-count.zip";
    if (!fs::exists(forged)) {
        GTEST_SKIP() << "no corpus file " << forged;
    }
    const auto result = ziptest::RunProcess({Zfcli, "list", forged.string()});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
}

} // namespace
