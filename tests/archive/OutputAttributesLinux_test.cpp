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

TEST(OutputAttributesTest, UnixModesGivePermissionBitsOnly) {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    for (const TModeCase& c : ModeCases) {
        ZipItem item = FileItem("a.txt", "x");
        item.VersionMadeBy = c.MadeBy;
        item.ExternalAttributes = c.Attributes;
        TExtraction run({item});
        run.Run();
        const unsigned expected = c.Permissions ? c.Permissions : (0666u & ~mask);
        EXPECT_EQ(StatOf(run.Out() / "a.txt").st_mode & 07777, expected)
            << std::oct << (c.Attributes >> 16);
    }
}

// Gives folder a default ACL of owner rwx, group rwx, others r-x, so that a
// file created in it is 0664 whatever the umask; false when the file system
// keeps no ACLs.
bool GiveDefaultAcl(const std::filesystem::path& folder) {
    // The kernel's form: version 2, then per entry its tag, permissions and id.
    constexpr std::uint32_t Version = 2;
    constexpr std::uint32_t NoId = 0xFFFFFFFFu;
    struct TEntry {
        std::uint16_t Tag;
        std::uint16_t Permissions;
        std::uint32_t Id;
    };
    constexpr std::array<TEntry, 3> Entries{{{0x01, 7, NoId}, {0x04, 7, NoId}, {0x20, 5, NoId}}};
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
// folder's default ACL overrides the umask); each still ends with its item's.
TEST(OutputAttributesTest, EachFolderGivesItsFilesTheItemsModes) {
    const mode_t mask = ::umask(022);
    std::vector<ZipItem> items;
    for (const char* name : {"plain/one.txt", "acl/two.txt", "acl/three.txt", "plain/four.txt"}) {
        ZipItem item = FileItem(name, "x");
        item.VersionMadeBy = 0x0314;
        item.ExternalAttributes = (0100644u << 16) | 0x20;
        items.push_back(item);
    }
    TExtraction run(items);
    std::filesystem::create_directories(run.Out() / "acl");
    if (!GiveDefaultAcl(run.Out() / "acl")) {
        ::umask(mask);
        GTEST_SKIP() << "no ACLs on this file system";
    }
    run.Run();
    ::umask(mask);
    for (const char* name : {"plain/one.txt", "acl/two.txt", "acl/three.txt", "plain/four.txt"}) {
        EXPECT_EQ(StatOf(run.Out() / name).st_mode & 07777, 0644u) << name;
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
