// On Linux a credentials file that others may read is refused, as ssh
// refuses such a private key; one only its owner reads is taken.
#include "app/deploy/CredentialsFile.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(CredentialsFileModes, OnlyTheOwnersFileIsTaken) {
    const ziptest::TempDir dir;
    const fs::path file = dir.Path() / "credenciales.txt";
    ziptest::WriteFile(file, "identificador=abc\nclave=k3y9\npersona=Ana Ruiz\n");
    // The flag tells whether the mode is taken. 0600 and 0400 pass; a single bit for the group or
    // others is enough for a refusal, even group write alone (0620), which lets nobody else read
    // the file.
    const std::pair<fs::perms, bool> cases[] = {
        {fs::perms::owner_read | fs::perms::owner_write, true},
        {fs::perms::owner_read, true},
        {fs::perms::owner_read | fs::perms::group_read, false},
        {fs::perms::owner_read | fs::perms::others_read, false},
        {fs::perms::owner_read | fs::perms::group_write, false},
        {fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all, false},
    };
    for (const auto& [mode, taken] : cases) {
        // Replaces the whole mode, so no bit carries over from the case before. The owner can read
        // in every case, so a refusal comes from the other bits and not from a failed open.
        fs::permissions(file, mode);
        if (taken) {
            EXPECT_EQ(ReadCredentialsFile(file.u16string()).Password.Bytes(), "k3y9");
        } else {
            try {
                ReadCredentialsFile(file.u16string());
                ADD_FAILURE() << "taken with mode " << static_cast<int>(mode);
            } catch (const ECredentialsFile& error) {
                // Parse and read errors have the same exception type, so only the text shows that
                // the mode was the reason.
                EXPECT_NE(std::string(error.what()).find("chmod 600"), std::string::npos);
            }
        }
    }
}
