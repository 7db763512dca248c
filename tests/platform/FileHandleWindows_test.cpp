// Sharing modes hold on Windows: a file opened without sharing cannot be
// opened again, one shared for reading can be read by others.
#include "platform/FileHandle.h"
#include "platform/FileSystem.h"
#include "tests/common/TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <windows.h>

namespace {

using platform::TFileAccess;
using platform::TFileCreation;
using platform::TFileHandle;

// One pairing of two openers: the sharing the first one grants, the access the second one wants,
// and whether the second may open.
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

// Opens each file twice at once. A refused second open must throw with the sharing violation as
// its code, so another failure, such as a missing file, does not pass for a refusal.
TEST(FileSharing, TheFirstOpenersSharingDecidesTheSecond) {
    for (const TShareCase& c : ShareCases) {
        SCOPED_TRACE(c.Name);
        ziptest::TempDir folder;
        const std::u16string file = (folder.Path() / "a.zip").u16string();
        // Only creates the file: the temporary handle is destroyed at the end of the statement, so
        // its ShareNone does not affect the two opens that follow.
        TFileHandle(file, TFileAccess::ReadWrite, platform::ShareNone, TFileCreation::CreateAlways);
        // Stays open to the end of the try block and beyond, so that its sharing is in force when
        // the second handle is opened.
        const TFileHandle first(file, TFileAccess::ReadWrite, c.Share, TFileCreation::OpenExisting);
        try {
            // Shares reading and writing because the first handle already has both kinds of
            // access. With less sharing here, Windows would refuse the open whatever c.Share says.
            const TFileHandle second(file, c.Second, platform::ShareRead | platform::ShareWrite,
                                     TFileCreation::OpenExisting);
            EXPECT_TRUE(c.SecondOpens);
        } catch (const std::system_error& error) {
            EXPECT_FALSE(c.SecondOpens);
            EXPECT_EQ(error.code().value(), ERROR_SHARING_VIOLATION);
        }
    }
}

// Another program's hold on a file, with no sharing at all, as an antivirus
// scanner takes it: released after the given time, or only when the object
// goes.
class THeldFile {
public:
    // The share mode of 0 keeps out every other open. Without a release time no thread is started,
    // and the hold lasts until the destructor runs.
    THeldFile(const std::wstring& path, std::optional<std::chrono::milliseconds> releaseAfter)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << "the hold is taken";
        if (releaseAfter) {
            // The wait is captured by value, as the parameter is gone once the constructor
            // returns; the object itself outlives the thread because the destructor joins it.
            releaser_ = std::thread([this, wait = *releaseAfter] {
                std::this_thread::sleep_for(wait);
                Release();
            });
        }
    }
    // Joining comes first, so the two threads never work on handle_ at the same time. A
    // std::thread destroyed while still joinable would also end the process.
    ~THeldFile() {
        if (releaser_.joinable()) {
            releaser_.join();
        }
        Release();
    }
    // A copy would close the same handle a second time.
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

private:
    // Can be called twice: the exchange leaves INVALID_HANDLE_VALUE behind, so after a timed
    // release the destructor's call does nothing.
    void Release() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
        }
    }

    HANDLE handle_;
    std::thread releaser_;
};

// What the program does to its output files and the package; true when done.
struct THeldFileCase {
    const char* Name;
    // Takes the path of the held file. Failure may show as false or as a std::system_error.
    std::function<bool(const std::u16string&)> Operation;
};

const THeldFileCase HeldFileCases[] = {
    {"OpenForWriting",
     [](const std::u16string& file) {
         return TFileHandle(file, TFileAccess::Write, platform::ShareNone,
                            TFileCreation::OpenExisting)
             .Valid();
     }},
    {"Replace",
     [](const std::u16string& file) {
         return TFileHandle(file, TFileAccess::Write, platform::ShareNone,
                            TFileCreation::CreateAlways)
             .Valid();
     }},
    {"CreateForWriting",
     [](const std::u16string& file) { return platform::CreateFileForWriting(file).Valid(); }},
    {"Delete", [](const std::u16string& file) { return platform::RemoveFile(file); }},
};

// A hold that ends within the wait is not seen by the caller.
TEST(HeldFiles, AMomentaryHoldIsWaitedFor) {
    for (const THeldFileCase& c : HeldFileCases) {
        SCOPED_TRACE(c.Name);
        ziptest::TempDir folder;
        const std::filesystem::path file = folder.Path() / "sendara.zip";
        std::ofstream(file) << "package";
        // The hold is taken before the operation starts, which must therefore outlast up to 300 ms
        // of refusals. Declared after folder, it is gone before the folder is removed.
        const THeldFile held(file.wstring(), std::chrono::milliseconds(300));
        EXPECT_TRUE(c.Operation(file.u16string()));
    }
}

// A hold that never ends fails as before: the sharing violation is reported,
// the file stays.
TEST(HeldFiles, AHoldThatLastsFailsWithTheSharingViolation) {
    for (const THeldFileCase& c : HeldFileCases) {
        SCOPED_TRACE(c.Name);
        ziptest::TempDir folder;
        const std::filesystem::path file = folder.Path() / "sendara.zip";
        std::ofstream(file) << "package";
        // With no release time the file stays held until the end of this round, past the check
        // that it still exists.
        const THeldFile held(file.wstring(), std::nullopt);
        try {
            EXPECT_FALSE(c.Operation(file.u16string()));
            // An operation that returns false must leave its reason in the thread's last error;
            // one that throws carries it in the exception, checked below.
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().value(), ERROR_SHARING_VIOLATION);
        }
        EXPECT_TRUE(std::filesystem::exists(file));
    }
}

// The drive letter counts in either case, and a network path, which has no letter, is not
// removable.
TEST(RemovableDrives, DrivesAAndBAreRemovableAndAFolderOfDriveCIsNot) {
    EXPECT_TRUE(platform::IsOnRemovableDrive(u"a:\\x.zip"));
    EXPECT_TRUE(platform::IsOnRemovableDrive(u"B:\\x.zip"));
    EXPECT_FALSE(platform::IsOnRemovableDrive(u"C:\\x.zip"));
    EXPECT_FALSE(platform::IsOnRemovableDrive(u"\\\\server\\share\\x.zip"));
}

} // namespace
