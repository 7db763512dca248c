// The shell link is read back through the shell's own IShellLinkA, as the
// desktop would open it.
#include "platform/ComApartment.h"
#include "platform/DesktopShortcut.h"
#include "tests/common/ShellLinkFile.h"
#include "tests/common/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

namespace {

class DesktopShortcut : public testing::Test {
protected:
    void SetUp() override { std::ofstream(install_.Path() / "SendaraWindows23_24.exe") << "MZ"; }

    platform::TComApartment com_;
    ziptest::TempDir desktop_;
    ziptest::TempDir install_;
    std::string Target() const { return install_.Ansi() + "\\SendaraWindows23_24.exe"; }
    std::string WorkingFolder() const { return install_.Ansi() + "\\"; }
    fs::path LinkFile() const { return desktop_.Path() / "SendaraWindows23_24.lnk"; }
    void Create() const {
        CreateShortcut(Target(), "", WorkingFolder(), desktop_.Ansi(), "SendaraWindows23_24.lnk");
    }
};

TEST_F(DesktopShortcut, TheLinkNamesTheTargetAndItsFolderWithoutArguments) {
    Create();
    ASSERT_TRUE(fs::exists(LinkFile()));
    const TShellLinkFile link = ReadShellLink(LinkFile());
    EXPECT_EQ(link.Path, Target());
    EXPECT_EQ(link.WorkingFolder, WorkingFolder());
    EXPECT_EQ(link.Arguments, "");
}

TEST_F(DesktopShortcut, AnExistingLinkIsReplaced) {
    std::ofstream(LinkFile()) << "an older shortcut";
    Create();
    EXPECT_EQ(ReadShellLink(LinkFile()).Path, Target());
}

TEST_F(DesktopShortcut, AFolderThatCannotBeWrittenIsNotReported) {
    EXPECT_NO_THROW(CreateShortcut(Target(), "", WorkingFolder(),
                                   desktop_.Ansi() + "\\missing\\folder", "x.lnk"));
    EXPECT_FALSE(fs::exists(desktop_.Path() / "missing"));
}

TEST(DesktopShortcutWithoutCom, CreatingTheObjectFailsWithTheSystemText) {
    // No apartment on this thread: CoCreateInstance refuses.
    EXPECT_THROW(CreateShortcut("C:\\x.exe", "", "C:\\", "C:\\", "x.lnk"), std::runtime_error);
}

} // namespace
