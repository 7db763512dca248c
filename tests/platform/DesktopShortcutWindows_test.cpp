// The shell link is read back through the shell's own IShellLinkA, as the
// desktop would open it.
#include "platform/ComApartment.h"
#include "platform/DesktopShortcut.h"
#include "tests/common/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <string>
#include <windows.h>

namespace fs = std::filesystem;

namespace {

struct TLink {
    std::string Path;
    std::string WorkingFolder;
    std::string Arguments;
};

template <class T> struct TReleased {
    T* Pointer = nullptr;
    ~TReleased() {
        if (Pointer) {
            Pointer->Release();
        }
    }
};

TLink ReadLink(const fs::path& file) {
    TReleased<IShellLinkA> link;
    TReleased<IPersistFile> persist;
    EXPECT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                                IID_IShellLinkA,
                                                reinterpret_cast<void**>(&link.Pointer)));
    EXPECT_HRESULT_SUCCEEDED(
        link.Pointer->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist.Pointer)));
    EXPECT_HRESULT_SUCCEEDED(persist.Pointer->Load(file.wstring().c_str(), STGM_READ));
    char text[MAX_PATH] = {};
    TLink read;
    link.Pointer->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
    read.Path = text;
    link.Pointer->GetWorkingDirectory(text, MAX_PATH);
    read.WorkingFolder = text;
    link.Pointer->GetArguments(text, MAX_PATH);
    read.Arguments = text;
    return read;
}

class DesktopShortcut : public testing::Test {
protected:
    void SetUp() override { std::ofstream(Install.Path() / "SendaraWindows23_24.exe") << "MZ"; }

    platform::TComApartment Com;
    ziptest::TempDir Desktop;
    ziptest::TempDir Install;
    std::string Target() const { return Install.Ansi() + "\\SendaraWindows23_24.exe"; }
    std::string WorkingFolder() const { return Install.Ansi() + "\\"; }
    fs::path LinkFile() const { return Desktop.Path() / "SendaraWindows23_24.lnk"; }
    void Create() const {
        CreateShortcut(Target(), "", WorkingFolder(), Desktop.Ansi(), "SendaraWindows23_24.lnk");
    }
};

TEST_F(DesktopShortcut, TheLinkNamesTheTargetAndItsFolderWithoutArguments) {
    Create();
    ASSERT_TRUE(fs::exists(LinkFile()));
    const TLink link = ReadLink(LinkFile());
    EXPECT_EQ(link.Path, Target());
    EXPECT_EQ(link.WorkingFolder, WorkingFolder());
    EXPECT_EQ(link.Arguments, "");
}

TEST_F(DesktopShortcut, AnExistingLinkIsReplaced) {
    std::ofstream(LinkFile()) << "an older shortcut";
    Create();
    EXPECT_EQ(ReadLink(LinkFile()).Path, Target());
}

TEST_F(DesktopShortcut, AFolderThatCannotBeWrittenIsNotReported) {
    EXPECT_NO_THROW(CreateShortcut(Target(), "", WorkingFolder(),
                                   Desktop.Ansi() + "\\missing\\folder", "x.lnk"));
    EXPECT_FALSE(fs::exists(Desktop.Path() / "missing"));
}

TEST(DesktopShortcutWithoutCom, CreatingTheObjectFailsWithTheSystemText) {
    // No apartment on this thread: CoCreateInstance refuses.
    EXPECT_THROW(CreateShortcut("C:\\x.exe", "", "C:\\", "C:\\", "x.lnk"), std::runtime_error);
}

} // namespace
