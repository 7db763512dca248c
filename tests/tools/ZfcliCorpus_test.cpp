// zfcli list over every archive of the shared corpus: each one is listed or
// refused with a message, never a crash. Skipped where the corpus is absent.

#include "tests/common/RunProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";

fs::path CorpusDir() {
    const char* overridden = std::getenv("SENDARA_CORPUS_DIR");
    return overridden ? fs::path(overridden) : fs::path(SENDARA_CORPUS_DIR);
}

TEST(ZfcliCorpus, EveryArchiveIsListedOrRefused) {
    if (!fs::is_directory(CorpusDir())) {
        GTEST_SKIP() << "no corpus at " << CorpusDir();
    }
    int listed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(CorpusDir())) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") {
            continue;
        }
        const auto result = ziptest::RunProcess({Zfcli, "list", entry.path().string()});
        ASSERT_TRUE(result.exitCode == 0 || result.exitCode == 2) << entry.path();
        if (result.exitCode == 2) {
            EXPECT_NE(result.err.find(" - Native error: "), std::string::npos) << result.err;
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
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

} // namespace
