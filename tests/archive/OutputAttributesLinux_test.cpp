// The time and attributes an output file gets from its item.

#include "platform/DosDateTime.h"
#include "platform/FileAttributes.h"
#include "support/ExtractionFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace {

using archivetest::FileItem;
using archivetest::TExtraction;
using ziptest::ZipItem;

struct stat StatOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

TEST(OutputAttributesTest, TheFileGetsTheItemsLocalTime) {
    TExtraction run({FileItem("a.txt", "x")});
    run.Run();
    EXPECT_EQ(StatOf(run.Out() / "a.txt").st_mtime, *platform::DosToTime(0x5821, 0x6000));
}

TEST(OutputAttributesTest, AnInvalidDosDateKeepsTheTimeOfWriting) {
    ZipItem item = FileItem("a.txt", "x");
    item.ModDate = 0;
    item.ModTime = 0;
    TExtraction run({item});
    run.Run();
    // Written just now, so far later than the year 2000.
    EXPECT_GT(StatOf(run.Out() / "a.txt").st_mtime, 946684800);
}

TEST(OutputAttributesTest, ReadOnlyItemsGiveReadOnlyFilesThatALaterRunReplaces) {
    ZipItem item = FileItem("a.txt", "first");
    item.ExternalAttributes = 0x21;
    TExtraction run({item});
    run.Run();
    EXPECT_EQ(StatOf(run.Out() / "a.txt").st_mode & 0222, 0u);
    run.Run(); // ReplaceReadOnly is on
    EXPECT_EQ(run.Output("a.txt"), "first");
    EXPECT_TRUE(run.Recorder.FailureErrors().empty());
}

struct TModeCase {
    std::uint16_t MadeBy;
    std::uint32_t Attributes;
    unsigned Permissions; // expected, or 0 for "as created"
};

constexpr TModeCase ModeCases[] = {
    {0x0314, (0100750u << 16) | 0x20, 0750},
    {0x0314, (0104755u << 16) | 0x20, 0755}, // never set-user-ID
    {0x0314, (0107777u << 16) | 0x20, 0777}, // nor set-group-ID or sticky
    {0x0314, (0100644u << 16) | 0x21, 0444}, // the read-only bit takes the write bits away
    {0x0014, (0100750u << 16) | 0x20, 0},    // made on DOS: the upper bits mean nothing
    {0x0314, 0x20, 0},                       // Unix without a mode
};

// The mode goes on as the file is made, and the umask takes bits from it:
// those files get their item's mode after all, whatever the umask.
TEST(OutputAttributesTest, UnixModesGivePermissionBitsOnly) {
    const mode_t saved = ::umask(022);
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        ::umask(mask);
        for (const TModeCase& c : ModeCases) {
            ZipItem item = FileItem("a.txt", "x");
            item.VersionMadeBy = c.MadeBy;
            item.ExternalAttributes = c.Attributes;
            TExtraction run({item, FileItem("b.txt", "y")});
            run.Run();
            const unsigned expected = c.Permissions ? c.Permissions : (0666u & ~mask);
            EXPECT_EQ(StatOf(run.Out() / "a.txt").st_mode & 07777, expected)
                << std::oct << "umask " << mask << ", mode " << (c.Attributes >> 16);
            EXPECT_EQ(StatOf(run.Out() / "b.txt").st_mode & 07777, 0666u & ~mask);
        }
    }
    ::umask(saved);
}

// Gives folder a default ACL of owner rwx, group rwx and others as given
// (r-x unless said), so that a file created in it is 0664 (or 0660) whatever
// the umask; false when the file system keeps no ACLs.
bool GiveDefaultAcl(const std::filesystem::path& folder, std::uint16_t others = 5) {
    // The kernel's form: version 2, then per entry its tag, permissions and id.
    constexpr std::uint32_t Version = 2;
    constexpr std::uint32_t NoId = 0xFFFFFFFFu;
    struct TEntry {
        std::uint16_t Tag;
        std::uint16_t Permissions;
        std::uint32_t Id;
    };
    const std::array<TEntry, 3> Entries{{{0x01, 7, NoId}, {0x04, 7, NoId}, {0x20, others, NoId}}};
    std::array<char, sizeof Version + sizeof Entries> acl{};
    std::memcpy(acl.data(), &Version, sizeof Version);
    std::memcpy(acl.data() + sizeof Version, Entries.data(), sizeof Entries);
    if (::setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) == 0) {
        return true;
    }
    EXPECT_TRUE(errno == EOPNOTSUPP || errno == ENOTSUP) << std::strerror(errno);
    return false;
}

// Files created in different folders may start with different modes (a
// folder's default ACL overrides the umask, and may take away bits that the
// umask leaves); each still ends with its item's.
TEST(OutputAttributesTest, EachFolderGivesItsFilesTheItemsModes) {
    const mode_t mask = ::umask(022);
    const std::vector<std::pair<const char*, unsigned>> files = {
        {"plain/one.txt", 0644},   {"acl/two.txt", 0644},     {"acl/three.txt", 0755},
        {"closed/four.txt", 0644}, {"closed/five.txt", 0755}, {"closed/six.txt", 0644},
        {"plain/seven.txt", 0755}};
    std::vector<ZipItem> items;
    for (const auto& [name, mode] : files) {
        ZipItem item = FileItem(name, "x");
        item.VersionMadeBy = 0x0314;
        item.ExternalAttributes = ((0100000u | mode) << 16) | 0x20;
        items.push_back(item);
    }
    TExtraction run(items);
    std::filesystem::create_directories(run.Out() / "acl");
    std::filesystem::create_directories(run.Out() / "closed");
    if (!GiveDefaultAcl(run.Out() / "acl") || !GiveDefaultAcl(run.Out() / "closed", 0)) {
        ::umask(mask);
        GTEST_SKIP() << "no ACLs on this file system";
    }
    run.Run();
    ::umask(mask);
    for (const auto& [name, mode] : files) {
        EXPECT_EQ(StatOf(run.Out() / name).st_mode & 07777, mode) << name;
    }
}

TEST(OutputAttributesTest, NoAttributesAreSetWhenSwitchedOff) {
    ZipItem item = FileItem("a.txt", "x");
    item.ExternalAttributes = 0x21;
    TExtraction run({item});
    run.Archiver.Options.SetAttributes = false;
    run.Run();
    EXPECT_NE(StatOf(run.Out() / "a.txt").st_mode & 0200, 0u);
}

} // namespace
