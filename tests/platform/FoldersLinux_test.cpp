#include "platform/Folders.h"
#include "tests/common/ScopedHomeLinux.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The folders are not on disk beforehand, and the last two checks show that asking with false does
// not make them.
TEST(SpecialFolders, ComeFromTheXdgUserDirsWhetherOrNotTheyExist) {
    const ScopedHome home(ScopedHome::Folders::Leave);
    EXPECT_EQ(GetDocumentsFolder(), home.Documents().u16string());
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL, false), home.Documents().u16string());
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOP, false), home.Desktop().u16string());
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOPDIRECTORY, false), home.Desktop().u16string());
    EXPECT_FALSE(fs::exists(home.Documents()));
    EXPECT_FALSE(fs::exists(home.Desktop()));
}

TEST(SpecialFolders, CreateMakesAMissingFolder) {
    const ScopedHome home(ScopedHome::Folders::Leave);
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOP, true), home.Desktop().u16string());
    EXPECT_TRUE(fs::is_directory(home.Desktop()));
}

TEST(SpecialFolders, WithoutUserDirsTheHomeFolderHoldsThem) {
    const ScopedHome home(ScopedHome::Folders::Leave);
    // Without the file, the plain names Documents and Desktop under the home folder are used.
    fs::remove(home.Home() / ".config" / "user-dirs.dirs");
    EXPECT_EQ(GetDocumentsFolder(), (home.Home() / "Documents").u16string());
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOP, false), (home.Home() / "Desktop").u16string());
}

TEST(SpecialFolders, AreUnknownWithoutAHomeOrForAnotherNumber) {
    const ScopedHome home;
    EXPECT_EQ(GetSpecialFolder(0x0026 /* program files */, false), u"");
    setenv("HOME", "", 1);
    EXPECT_EQ(GetDocumentsFolder(), u"");
    // Asking for creation does not help: with an empty HOME there is no path to create.
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOP, true), u"");
}

// Letters of no single 8-bit code page come through whole.
TEST(SpecialFolders, HoldAnyCharacter) {
    const ScopedHome home(ScopedHome::Folders::Leave);
    const fs::path config = home.Home() / ".config" / "user-dirs.dirs";
    fs::remove(config);
    // The literal is split after \xAD because a hex escape takes in all hex digits that follow,
    // and the "a" of "María" is one.
    std::ofstream(config) << "XDG_DOCUMENTS_DIR=\"$HOME/Documentos de Mar\xC3\xAD"
                             "a \xD0\x96\xE4\xB8\xAD\"\n";
    EXPECT_EQ(GetDocumentsFolder(),
              home.Home().u16string() + u"/Documentos de Mar\u00EDa \u0416\u4E2D");
}

TEST(HomeFolder, ComesFromThePasswordDatabaseNotFromHome) {
    const ScopedHome home;
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    // The expected path is normalized too, so an entry such as "/home//x" compares equal to
    // "/home/x".
    EXPECT_EQ(GetHomeFolder(), fs::path(entry->pw_dir).lexically_normal().u16string());
    EXPECT_NE(GetHomeFolder(), home.Home().u16string());
}
