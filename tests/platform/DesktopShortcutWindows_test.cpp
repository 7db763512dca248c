// The shell link is read back through the shell's own IShellLinkW, as the
// desktop would open it.
#include "platform/ComApartment.h"
#include "platform/DesktopShortcut.h"
#include "tests/common/ShellLinkFileWindows.h"
#include "tests/common/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

class DesktopShortcut : public testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the target is a complete file
    // before a test body runs.
    void SetUp() override { std::ofstream(fs::path(Target())) << "MZ"; }

    platform::TComApartment com_;
    ziptest::TempDir desktop_;
    ziptest::TempDir install_;
    std::u16string Target() const {
        return (install_.Path() / u8"Sendara \u00D1\u0416\u4E2D.exe").u16string();
    }
    std::u16string WorkingFolder() const { return install_.Path().u16string() + u"\\"; }
    fs::path LinkFile() const { return desktop_.Path() / "SendaraWindows23_24.lnk"; }
    void Create() const {
        CreateShortcut(Target(), ""_ansi, WorkingFolder(), desktop_.Path().u16string(),
                       u"SendaraWindows23_24.lnk");
    }
};

// The target's name holds letters of no single 8-bit code page.
TEST_F(DesktopShortcut, TheLinkNamesTheTargetAndItsFolderWithoutArguments) {
    Create();
    ASSERT_TRUE(fs::exists(LinkFile()));
    const TShellLinkFile link = ReadShellLink(LinkFile());
    EXPECT_EQ(link.Path, Target());
    EXPECT_EQ(link.WorkingFolder, WorkingFolder());
    EXPECT_EQ(link.Arguments, u"");
}

TEST_F(DesktopShortcut, AnExistingLinkIsReplaced) {
    // Plain text is no shell link, so the target can only be read back if Create has written the
    // file anew.
    std::ofstream(LinkFile()) << "an older shortcut";
    Create();
    EXPECT_EQ(ReadShellLink(LinkFile()).Path, Target());
}

TEST_F(DesktopShortcut, AFolderThatCannotBeWrittenIsNotReported) {
    EXPECT_NO_THROW(CreateShortcut(Target(), ""_ansi, WorkingFolder(),
                                   desktop_.Path().u16string() + u"\\missing\\folder", u"x.lnk"));
    EXPECT_FALSE(fs::exists(desktop_.Path() / "missing"));
}

TEST(DesktopShortcutWithoutCom, CreatingTheObjectFailsWithTheSystemText) {
    // No apartment on this thread: CoCreateInstance refuses.
    EXPECT_THROW(CreateShortcut(u"C:\\x.exe", ""_ansi, u"C:\\", u"C:\\", u"x.lnk"),
                 std::runtime_error);
}

} // namespace
