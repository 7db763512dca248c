// Archives made by other tools (tests/data/README.md says how): each opens
// with its items in directory order and the stub in front of two of them is
// detected.

#include "support/OpenArchiveBytes.h"

#include "tests/common/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

struct RealArchiveCase {
    const char* File;
    std::vector<std::u16string> Names;
    std::int64_t Prefix;
    std::optional<std::uint32_t> HolaOffset; // LocalHeaderOffset of hola.txt after correction
};

void PrintTo(const RealArchiveCase& row, std::ostream* os) {
    *os << row.File;
}

const std::vector<std::u16string> ToolOrder = {u"hola.txt",           u"docs/",
                                               u"docs/caf\u00e9.txt", u"docs/empty/",
                                               u"docs/helper.dll",    u"docs/numbers.txt"};
// Info-ZIP stores the UTF-8 bytes of "é" without flag bit 11 (with an extra
// field of its own, which we do not read), so they go through CP850 and CP1252:
// 0xC3 is a box character that CP1252 lacks ("?"), 0xA9 is "®".
const std::vector<std::u16string> InfoZipOrder = {
    u"hola.txt",    u"docs/",           u"docs/caf?\u00ae.txt",
    u"docs/empty/", u"docs/helper.dll", u"docs/numbers.txt"};

const RealArchiveCase RealCases[] = {
    {"infozip.zip", InfoZipOrder, 0, 0},
    {"7zip.zip",
     {u"docs/", u"docs/caf\u00e9.txt", u"docs/empty/", u"docs/helper.dll", u"docs/numbers.txt",
      u"hola.txt"},
     0,
     std::nullopt},
    {"bsdtar.zip", ToolOrder, 0, 0},
    {"python-zipfile.zip", {u"hola.txt", u"docs/numbers.txt", u"docs/caf\u00e9.txt"}, 0, 0},
    // A stub put in front without adjusting the offsets: they are corrected.
    {"infozip-stub.zip", InfoZipOrder, 1000, 1000},
    // The same after "zip -A", whose offsets count the stub: left as they are.
    {"infozip-stub-adjusted.zip", InfoZipOrder, 1000, 1000},
};

class RealArchives : public testing::TestWithParam<RealArchiveCase> {};

TEST_P(RealArchives, OpenWithTheirItems) {
    const RealArchiveCase& c = GetParam();
    const auto o = archivetest::OpenArchiveFile(std::string(SENDARA_TEST_DATA_DIR) + "/" + c.File);
    ASSERT_TRUE(o.Opened) << o.Message;
    EXPECT_EQ(o.Names(), c.Names);
    EXPECT_EQ(o.PrefixLength, c.Prefix);
    EXPECT_LT(o.DirectoryStart, o.FileSize); // read from the central directory
    const auto hola = std::find_if(o.Items.begin(), o.Items.end(),
                                   [](const TDirItem& i) { return i.ItemName == u"hola.txt"; });
    ASSERT_NE(hola, o.Items.end());
    EXPECT_EQ(hola->Crc32, 0xb0160c97u);
    EXPECT_EQ(hola->EffectiveUncompressedSize(), 15);
    if (c.HolaOffset) {
        EXPECT_EQ(hola->LocalHeaderOffset, *c.HolaOffset);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, RealArchives, testing::ValuesIn(RealCases),
                         [](const auto& info) { return ziptest::CaseName(info.param.File); });

TEST(RealArchives, PythonArchiveCommentIsKept) {
    const auto o =
        archivetest::OpenArchiveFile(std::string(SENDARA_TEST_DATA_DIR) + "/python-zipfile.zip");
    EXPECT_EQ(o.GlobalComment, "made by zipfile");
}

} // namespace
