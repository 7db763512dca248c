#include "platform/Folders.h"
#include "tests/common/ScopedHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(SpecialFolders, ComeFromTheXdgUserDirsWhetherOrNotTheyExist) {
    const ScopedHome home(ScopedHome::Folders::Leave);
    EXPECT_EQ(GetDocumentsFolder(), home.Documents().string());
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL, false), home.Documents().string());
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOP, false), home.Desktop().string());
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOPDIRECTORY, false), home.Desktop().string());
    EXPECT_FALSE(fs::exists(home.Documents()));
    EXPECT_FALSE(fs::exists(home.Desktop()));
}

TEST(SpecialFolders, CreateMakesAMissingFolder) {
    const ScopedHome home(ScopedHome::Folders::Leave);
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOP, true), home.Desktop().string());
    EXPECT_TRUE(fs::is_directory(home.Desktop()));
}

TEST(SpecialFolders, WithoutUserDirsTheHomeFolderHoldsThem) {
    const ScopedHome home(ScopedHome::Folders::Leave);
    fs::remove(home.Home() / ".config" / "user-dirs.dirs");
    EXPECT_EQ(GetDocumentsFolder(), (home.Home() / "Documents").string());
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOP, false), (home.Home() / "Desktop").string());
}

TEST(SpecialFolders, AreUnknownWithoutAHomeOrForAnotherNumber) {
    const ScopedHome home;
    EXPECT_EQ(GetSpecialFolder(0x0026 /* program files */, false), "");
    setenv("HOME", "", 1);
    EXPECT_EQ(GetDocumentsFolder(), "");
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOP, true), "");
}

TEST(SpecialFolders, AreWindows1252Text) {
    const ScopedHome home(ScopedHome::Folders::Leave);
    const fs::path config = home.Home() / ".config" / "user-dirs.dirs";
    fs::remove(config);
    std::ofstream(config) << "XDG_DOCUMENTS_DIR=\"$HOME/Documentos de Mar\xC3\xAD"
                             "a\"\n";
    EXPECT_EQ(GetDocumentsFolder(), home.Home().string() + "/Documentos de Mar\xED"
                                                           "a");
}

TEST(HomeFolder, ComesFromThePasswordDatabaseNotFromHome) {
    const ScopedHome home;
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(GetHomeFolder(), fs::path(entry->pw_dir).lexically_normal().string());
    EXPECT_NE(GetHomeFolder(), home.Home().string());
}
