// Symbolic links already in the destination folder are never followed:
// nothing is created, truncated, chmod-ed or removed through one. An item
// whose path meets a link fails as a file that cannot be created (native
// error 19), and everything outside the destination stays as it was. The
// destination itself may be a link: that one is the user's.

#include "support/ExtractionFixture.h"
#include "tests/common/CaseName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using archivetest::FileItem;
using archivetest::FolderItem;
using archivetest::TExtraction;
using Lines = std::vector<std::string>;

const std::string Text = "Sendara 23_24\r\n";
const std::string Kept = "outside, to be kept\n";

// A folder beside the destination that no item may reach, with a file and a
// read-only file in it.
struct TOutside {
    explicit TOutside(const fs::path& root) : Root(root / "outside") {
        fs::create_directories(Root / "folder");
        ziptest::WriteFile(Root / "file.txt", Kept);
        ziptest::WriteFile(Root / "readonly.txt", Kept);
        fs::permissions(Root / "readonly.txt", fs::perms::owner_read | fs::perms::group_read);
    }

    // Every path below the folder with its contents (files) and mode.
    Lines State() const {
        Lines state;
        for (const auto& entry : fs::recursive_directory_iterator(Root)) {
            struct stat info {};
            ::lstat(entry.path().c_str(), &info);
            std::string line = fs::relative(entry.path(), Root).generic_string() + " " +
                               std::to_string(info.st_mode & 07777);
            if (entry.is_regular_file()) {
                line += " " + ziptest::ReadFile(entry.path());
            }
            state.push_back(line);
        }
        std::sort(state.begin(), state.end());
        return state;
    }

    fs::path Root;
};

struct TLinkCase {
    std::string Label;
    std::vector<ziptest::ZipItem> Items;
    // Makes links below the destination (dest) to places outside (out).
    std::function<void(const fs::path& dest, const fs::path& out)> Plant;
    std::vector<int> Failures;
    std::function<void(TExtraction&)> Set = [](TExtraction&) {};

    friend void PrintTo(const TLinkCase& row, std::ostream* os) { *os << row.Label; }
};

const TLinkCase LinkCases[] = {
    {"dangling link at the item",
     {FileItem("a.txt", Text), FileItem("next.txt", Text)},
     [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / "new.txt", d / "a.txt"); },
     {19}},
    {"link to a file outside",
     {FileItem("a.txt", Text), FileItem("next.txt", Text)},
     [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / "file.txt", d / "a.txt"); },
     {19}},
    {"link to a read-only file outside",
     {FileItem("a.txt", Text), FileItem("next.txt", Text)},
     [](const fs::path& d, const fs::path& o) {
         fs::create_symlink(o / "readonly.txt", d / "a.txt");
     },
     {19}},
    {"link to a file outside, never overwrite",
     {FileItem("a.txt", Text), FileItem("next.txt", Text)},
     [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / "file.txt", d / "a.txt"); },
     {19},
     [](TExtraction& run) { run.Archiver.Options.OverwriteMode = omNever; }},
    {"link as a folder",
     {FileItem("sub/x.txt", Text), FileItem("sub/deeper/y.txt", Text), FileItem("next.txt", Text)},
     [](const fs::path& d, const fs::path& o) {
         fs::create_directory_symlink(o / "folder", d / "sub");
     },
     {19, 19}},
    {"link as a folder deeper down",
     {FileItem("a/b/c/x.txt", Text), FileItem("next.txt", Text)},
     [](const fs::path& d, const fs::path& o) {
         fs::create_directories(d / "a");
         fs::create_directory_symlink(o / "folder", d / "a" / "b");
     },
     {19}},
    {"directory entry through a folder link",
     {FolderItem("sub/inner/"), FileItem("next.txt", Text)},
     [](const fs::path& d, const fs::path& o) {
         fs::create_directory_symlink(o / "folder", d / "sub");
     },
     {19}},
    {"dangling link as a folder",
     {FileItem("sub/x.txt", Text), FileItem("next.txt", Text)},
     [](const fs::path& d, const fs::path& o) {
         fs::create_directory_symlink(o / "gone", d / "sub");
     },
     {19}},
    {"link to a folder inside the destination",
     {FileItem("alias/x.txt", Text), FileItem("next.txt", Text)},
     [](const fs::path& d, const fs::path&) {
         fs::create_directories(d / "real");
         fs::create_directory_symlink(d / "real", d / "alias");
     },
     {19}},
    {"without folders, a link at the name",
     {FileItem("x/a.txt", Text), FileItem("next.txt", Text)},
     [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / "file.txt", d / "a.txt"); },
     {19},
     [](TExtraction& run) { run.Archiver.Options.CreateDirs = false; }},
};

class DestinationLinks : public testing::TestWithParam<TLinkCase> {};

TEST_P(DestinationLinks, AreNeverFollowed) {
    const TLinkCase& c = GetParam();
    TExtraction run(c.Items);
    c.Set(run);
    const TOutside outside(run.Dir.Path());
    fs::create_directories(run.Out());
    c.Plant(run.Out(), outside.Root);
    const Lines before = outside.State();
    run.Run();
    EXPECT_EQ(run.Recorder.FailureErrors(), c.Failures);
    EXPECT_EQ(outside.State(), before);
    EXPECT_FALSE(fs::exists(outside.Root / "new.txt"));
    // The items after the one that met a link are written as ever.
    EXPECT_EQ(run.Output("next.txt"), Text);
    for (const auto& failure : run.Recorder.Of("failure")) {
        EXPECT_NE(failure.Message.find(u"Cannot create file"), std::u16string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Planted, DestinationLinks, testing::ValuesIn(LinkCases),
                         ziptest::NameByLabel());

// The links themselves stay as they were: failing the item removes nothing.
TEST(DestinationLinksTest, TheLinkItselfStays) {
    TExtraction run({FileItem("a.txt", Text)});
    const TOutside outside(run.Dir.Path());
    fs::create_directories(run.Out());
    fs::create_symlink(outside.Root / "file.txt", run.Out() / "a.txt");
    run.Run();
    EXPECT_TRUE(fs::is_symlink(run.Out() / "a.txt"));
    EXPECT_EQ(fs::read_symlink(run.Out() / "a.txt"), outside.Root / "file.txt");
}

// The destination named by the caller, and the folders above it, may be
// links: they are followed, as the user chose them.
TEST(DestinationLinksTest, ADestinationThatIsALinkIsTheUsersAndIsFollowed) {
    TExtraction run({FileItem("docs/a.txt", Text), FileItem("b.txt", Text)});
    const fs::path real = run.Dir / "real-destination";
    fs::create_directories(real);
    fs::create_directory_symlink(real, run.Out());
    run.Run();
    EXPECT_TRUE(run.Recorder.FailureErrors().empty());
    EXPECT_EQ(ziptest::ReadFile(real / "docs" / "a.txt"), Text);
    EXPECT_EQ(ziptest::ReadFile(real / "b.txt"), Text);
}

// Plain files and folders already there are replaced and used as before.
TEST(DestinationLinksTest, PlainFilesAndFoldersAreReplacedAndUsedAsEver) {
    TExtraction run({FileItem("docs/a.txt", Text), FileItem("b.txt", Text)});
    fs::create_directories(run.Out() / "docs");
    ziptest::WriteFile(run.Out() / "docs" / "a.txt", "old");
    ziptest::WriteFile(run.Out() / "b.txt", "old");
    fs::permissions(run.Out() / "b.txt", fs::perms::owner_read);
    run.Run();
    EXPECT_TRUE(run.Recorder.FailureErrors().empty());
    EXPECT_EQ(run.Output("docs/a.txt"), Text);
    EXPECT_EQ(run.Output("b.txt"), Text);
}

} // namespace
