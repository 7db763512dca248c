#include "tests/common/ResumedDownloadChecks.h"

#include <gtest/gtest.h>
#include <string>

using testrelay::RequestField;
using testrelay::TFault;

void ExpectResumedOnce(const testrelay::TFaultRelay& relay, testrelay::TPlannedFault cut,
                       std::uint64_t packageSize, const TPackageProgressLog& progress) {
    const auto heads = relay.RequestHeads();
    // ASSERT leaves the function here, so heads[1] below is not read when the second request is
    // absent.
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(RequestField(heads[0], "Range"), "");
    EXPECT_EQ(RequestField(heads[0], "If-Range"), "");
    const std::string range = RequestField(heads[1], "Range");
    ASSERT_TRUE(range.starts_with("bytes=") && range.ends_with("-")) << range;
    // Skips the six characters of "bytes="; std::stoull stops at the '-', so "bytes=900-" gives
    // 900.
    const std::uint64_t from = std::stoull(range.substr(6));
    if (cut.Fault == TFault::ResetAfter) {
        EXPECT_LE(from, cut.After);
    } else {
        EXPECT_EQ(from, cut.After);
        // The heads of two answers besides the package's bytes, once each.
        EXPECT_LE(relay.BytesToClient(), packageSize + 2000);
    }
    EXPECT_TRUE(RequestField(heads[1], "If-Range").starts_with('"')) << "the ETag";
    EXPECT_EQ(progress.Begins(), 1) << "one transfer for the display";
    EXPECT_TRUE(progress.NeverGoesBack());
}

bool CutAndStored(const testrelay::TFaultRelay& relay, const std::filesystem::path& package,
                  std::uint64_t cut) {
    std::error_code error;
    // The error_code overload keeps a package file that does not exist yet from throwing, so the
    // function can be polled.
    return relay.ConnectionsEnded() == 1 && std::filesystem::file_size(package, error) == cut &&
           !error;
}

void ExpectPartKept(const std::filesystem::path& package, std::uint64_t part) {
    EXPECT_EQ(std::filesystem::file_size(package), part);
    std::filesystem::path note = package;
    // Appends to the file name with no separator: "a.zip" becomes "a.zip.resume" in the same
    // folder.
    note += ".resume";
    EXPECT_TRUE(std::filesystem::exists(note));
}

std::uint64_t ItemBoundaryPastTheMiddle(std::string_view package) {
    const std::size_t at = package.find("PK\x03\x04", package.size() / 2);
    EXPECT_NE(at, std::string_view::npos);
    return at;
}
