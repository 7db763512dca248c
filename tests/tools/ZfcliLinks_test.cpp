// zfcli extract into a destination where links were planted beforehand:
// nothing is created, truncated, given attributes or removed through one,
// the item that meets one fails as a file that cannot be created, and what
// the links point at outside the destination stays as it was. Under Wine the
// links are Unix symbolic links, which Wine shows as the files and folders
// they point at.

#include "support/FileLinks.h"
#include "tests/common/CaseName.h"
#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

const std::string Zfcli = std::string(SENDARA_BIN_DIR) + "/zfcli";
const std::string Text = "Sendara 23_24\r\n";
const std::string Kept = "outside, to be kept\n";

ziptest::ZipItem Item(std::string name) {
    ziptest::ZipItem item;
    item.Name = std::move(name);
    item.Data = Text;
    item.Method = 8;
    return item;
}

// Every path below root with its contents (files) and whether it may be written.
std::vector<std::string> StateOf(const fs::path& root) {
    std::vector<std::string> state;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string line = fs::relative(entry.path(), root).generic_string();
        if (entry.is_regular_file()) {
            const bool writable = (fs::status(entry.path()).permissions() &
                                   fs::perms::owner_write) != fs::perms::none;
            line += (writable ? " writable " : " read-only ") + ziptest::ReadFile(entry.path());
        }
        state.push_back(line);
    }
    std::sort(state.begin(), state.end());
    return state;
}

struct TLinkCase {
    std::string Label;
    std::vector<std::string> Items; // the last one, next.txt, meets no link
    // Plants links below the destination (dest) to places in outside; false
    // when the system makes no such link.
    std::function<bool(const fs::path& dest, const fs::path& outside)> Plant;
    std::vector<std::string> Failed; // items reported failed

    friend void PrintTo(const TLinkCase& row, std::ostream* os) { *os << row.Label; }
};

const TLinkCase LinkCases[] = {
    {"dangling link at the item",
     {"a.txt", "next.txt"},
     [](const fs::path& d, const fs::path& o) {
         // Made to a file that then goes: Wine shows a link only while it leads somewhere.
         ziptest::WriteFile(o / "new.txt", "");
         const bool made = ziptest::MakeFileLink(o / "new.txt", d / "a.txt");
         fs::remove(o / "new.txt");
         return made;
     },
     {"a.txt"}},
    {"link to a file outside",
     {"a.txt", "next.txt"},
     [](const fs::path& d, const fs::path& o) {
         return ziptest::MakeFileLink(o / "file.txt", d / "a.txt");
     },
     {"a.txt"}},
    {"link to a read-only file outside",
     {"a.txt", "next.txt"},
     [](const fs::path& d, const fs::path& o) {
         return ziptest::MakeFileLink(o / "readonly.txt", d / "a.txt");
     },
     {"a.txt"}},
    {"link as a folder",
     {"sub/x.txt", "sub/deeper/y.txt", "next.txt"},
     [](const fs::path& d, const fs::path& o) {
         return ziptest::MakeFolderLink(o / "folder", d / "sub");
     },
     {"sub/x.txt", "sub/deeper/y.txt"}},
    {"dangling link as a folder",
     {"sub/x.txt", "next.txt"},
     [](const fs::path& d, const fs::path& o) {
         fs::create_directory(o / "gone");
         const bool made = ziptest::MakeFolderLink(o / "gone", d / "sub");
         fs::remove(o / "gone");
         return made;
     },
     {"sub/x.txt"}},
    {"junction as a folder",
     {"sub/x.txt", "next.txt"},
     [](const fs::path& d, const fs::path& o) {
         return ziptest::MakeJunction(o / "folder", d / "sub");
     },
     {"sub/x.txt"}},
};

class ZfcliLinks : public testing::TestWithParam<TLinkCase> {};

TEST_P(ZfcliLinks, AreNeverFollowed) {
    const TLinkCase& c = GetParam();
    ziptest::TempDir dir;
    const fs::path outside = dir / "outside";
    fs::create_directories(outside / "folder");
    ziptest::WriteFile(outside / "file.txt", Kept);
    ziptest::WriteFile(outside / "readonly.txt", Kept);
    fs::permissions(outside / "readonly.txt",
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const fs::path dest = dir / "out";
    fs::create_directories(dest);
    if (!c.Plant(dest, outside)) {
        GTEST_SKIP() << "this system makes no such link for a program";
    }
    ziptest::ZipSpec layout;
    for (const std::string& name : c.Items) {
        layout.Items.push_back(Item(name));
    }
    ziptest::WriteFile(dir / "a.zip", ziptest::BuildZip(layout).Bytes);
    const std::vector<std::string> before = StateOf(outside);

    const auto result =
        ziptest::RunProcess({Zfcli, "extract", (dir / "a.zip").string(), dest.string()});
    EXPECT_EQ(result.ExitCode, 1) << result.Err;
    std::string expected;
    for (const std::string& name : c.Failed) {
        std::string shown = name; // as the events name items
        std::replace(shown.begin(), shown.end(), '/', '\\');
        const std::string path = (dest / name).make_preferred().string();
        expected +=
            "failed: " + shown + ": Cannot create file \"" + path + "\" - Native error: 00019\n";
    }
    EXPECT_EQ(result.Err, expected);
    EXPECT_EQ(StateOf(outside), before);
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    EXPECT_FALSE(fs::exists(outside / "gone"));
    EXPECT_EQ(ziptest::ReadFile(dest / "next.txt"), Text);
}

INSTANTIATE_TEST_SUITE_P(Planted, ZfcliLinks, testing::ValuesIn(LinkCases), ziptest::NameByLabel());

} // namespace
