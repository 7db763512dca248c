/*
 * Asks the Windows shell for the documents and desktop folders and compares the answers given for
 * different folder numbers. The real folders of the current user are used, so the checks look at
 * the form of a path, not at a fixed name.
 */
#include "platform/Folders.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(SpecialFolders, TheShellGivesDocumentsAndDesktopWithoutATrailingSeparator) {
    const std::u16string documents = GetDocumentsFolder();
    const std::u16string desktop = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY, false);
    for (const std::u16string& folder : {documents, desktop}) {
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder[1], u':'); // a drive path, as the shell gives it
        EXPECT_NE(folder.back(), u'\\');
    }
    // The general call and GetDocumentsFolder must agree on the same folder.
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL, false), documents);
    EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOP, false), desktop);
    EXPECT_NE(documents, desktop);
}

TEST(SpecialFolders, CreateMakesTheFolderAndAnUnknownNumberGivesNothing) {
    const std::u16string desktop = GetSpecialFolder(CSIDL_DESKTOPDIRECTORY, true);
    EXPECT_TRUE(fs::is_directory(fs::path(desktop)));
    EXPECT_EQ(GetSpecialFolder(0x7F, false), u"");
}

TEST(SpecialFolders, WithoutDocumentsTheProgramFallsBackToDriveC) {
    // Without a trailing separator, like the shell's folders.
    EXPECT_EQ(GetHomeFolder(), u"C:");
}
