// zfcli's peak memory on a forged entry count. Under Wine the peak that a
// process reports includes Wine's own loader, which varies from run to run, so
// this is measured on Linux only.

#include "tests/common/Corpus.h"
#include "tests/common/RunProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";
using ziptest::CorpusDir;

// A Zip64 end record claiming 2^64 - 1 entries in a file of a few hundred
// bytes: the item array is sized by what the file can hold.
TEST(ZfcliCorpus, ForgedEntryCountOpensWithSmallMemory) {
    const fs::path forged = CorpusDir() / "go/derived/cve-2021-33196-huge-count.zip";
    if (!fs::exists(forged)) {
        GTEST_SKIP() << "no corpus file " << forged;
    }
    const auto baseline = ziptest::RunProcess({Zfcli, "list", "/nonexistent.zip"});
    const auto result = ziptest::RunProcess({Zfcli, "list", forged.string()});
    EXPECT_EQ(result.ExitCode, 0) << result.Err;
    EXPECT_LT(result.MaxRssKb - baseline.MaxRssKb, 8 * 1024);
}

} // namespace
