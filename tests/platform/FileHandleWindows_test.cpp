// Sharing modes hold on Windows: a file opened without sharing cannot be
// opened again, one shared for reading can be read by others.
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>
#include <system_error>
#include <windows.h>

namespace {

using platform::TFileAccess;
using platform::TFileCreation;
using platform::TFileHandle;

struct TShareCase {
    const char* Name;
    unsigned Share;
    TFileAccess Second;
    bool SecondOpens;
};

const TShareCase ShareCases[] = {
    {"NoSharingKeepsReadersOut", platform::ShareNone, TFileAccess::Read, false},
    {"ReadSharingLetsReadersIn", platform::ShareRead, TFileAccess::Read, true},
    {"ReadSharingKeepsWritersOut", platform::ShareRead, TFileAccess::ReadWrite, false},
    {"FullSharingLetsWritersIn", platform::ShareRead | platform::ShareWrite, TFileAccess::ReadWrite,
     true},
};

TEST(FileSharing, TheFirstOpenersSharingDecidesTheSecond) {
    for (const TShareCase& c : ShareCases) {
        SCOPED_TRACE(c.Name);
        ziptest::TempDir folder;
        const std::u16string file = (folder.Path() / "a.zip").u16string();
        TFileHandle(file, TFileAccess::ReadWrite, platform::ShareNone, TFileCreation::CreateAlways);
        const TFileHandle first(file, TFileAccess::ReadWrite, c.Share, TFileCreation::OpenExisting);
        try {
            const TFileHandle second(file, c.Second, platform::ShareRead | platform::ShareWrite,
                                     TFileCreation::OpenExisting);
            EXPECT_TRUE(c.SecondOpens);
        } catch (const std::system_error& error) {
            EXPECT_FALSE(c.SecondOpens);
            EXPECT_EQ(error.code().value(), ERROR_SHARING_VIOLATION);
        }
    }
}

TEST(RemovableDrives, DrivesAAndBAreRemovableAndAFolderOfDriveCIsNot) {
    EXPECT_TRUE(platform::IsOnRemovableDrive(u"a:\\x.zip"));
    EXPECT_TRUE(platform::IsOnRemovableDrive(u"B:\\x.zip"));
    EXPECT_FALSE(platform::IsOnRemovableDrive(u"C:\\x.zip"));
    EXPECT_FALSE(platform::IsOnRemovableDrive(u"\\\\server\\share\\x.zip"));
}

} // namespace
