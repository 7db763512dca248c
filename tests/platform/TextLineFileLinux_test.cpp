// A full disk for the marker file, on Linux's /dev/full.
#include "platform/TextLineFile.h"

#include "tests/common/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// /dev/full answers every write as a full disk does (ENOSPC); a marker path
// that leads there meets a real full disk.
TEST(WriteTextLine, AFullDiskIsReportedAsSuch) {
    ziptest::TempDir folder;
    const fs::path marker = folder.Path() / "actualiza";
    fs::create_symlink("/dev/full", marker);
    EXPECT_EQ(WriteTextLine(marker.u16string(), ""), TWriteLineOutcome::DiskFull);
}

} // namespace
