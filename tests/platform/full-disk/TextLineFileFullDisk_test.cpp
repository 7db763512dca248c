// The marker file where the disk has no room: on small full file systems that
// on-full-disks.sh mounts (under Wine, reached through drive Z:), and behind
// closes that report the delayed write error of a full device or another
// failure. On both platforms the file is closed once, whatever the write did,
// before the outcome is decided, and a full disk met by any step is reported.
#include "platform/FileHandle.h"
#include "platform/TextLineFile.h"
#include "support/SystemReason.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Where the marker goes.
enum class TPlace { WithRoom, NoRoomForTheLine, NoRoomForTheFile };

// What the close reports: what the system says, or a failure after the real
// close with a reason of the platform's.
enum class TClose { AsTheSystemSays, ReportsAFullDisk, FailsOtherwise };

// Counts the closes in its scope and, when told to, fails each one after
// really closing it.
class TWatchedCloses {
public:
    explicit TWatchedCloses(TClose close) : saved_(Hook()) {
        State() = {saved_, close, 0};
        Hook() = [](std::intptr_t native) {
            ++State().Count;
            const int result = State().Real(native);
            if (State().Close == TClose::AsTheSystemSays) {
                return result;
            }
            SetLastSystemReason(State().Close == TClose::ReportsAFullDisk ? TSystemReason::DiskFull
                                                                          : TSystemReason::Other);
            return -1;
        };
    }
    ~TWatchedCloses() { Hook() = saved_; }
    TWatchedCloses(const TWatchedCloses&) = delete;
    TWatchedCloses& operator=(const TWatchedCloses&) = delete;

    int Count() const { return State().Count; }

private:
    struct TState {
        platform::TFileHandle::TCloseCall Real = nullptr;
        TClose Close = TClose::AsTheSystemSays;
        int Count = 0;
    };
    static TState& State() {
        static TState state;
        return state;
    }
    static platform::TFileHandle::TCloseCall& Hook() { return platform::TFileHandle::CloseCall(); }

    platform::TFileHandle::TCloseCall saved_;
};

struct TOrderCase {
    const char* Name;
    TPlace Place;
    TClose Close;
    TWriteLineOutcome Outcome;
    int Closes; // made before WriteTextLine returned
};

void PrintTo(const TOrderCase& row, std::ostream* out) {
    *out << row.Name;
}

// The folder of a place; empty when on-full-disks.sh mounted none for it.
std::optional<fs::path> FolderOf(TPlace place, const ziptest::TempDir& withRoom) {
    if (place == TPlace::WithRoom) {
        return withRoom.Path();
    }
    const char* folder = std::getenv(
        place == TPlace::NoRoomForTheLine ? "SENDARA_FULL_DISK" : "SENDARA_NO_ROOM_FOR_FILES");
    if (folder == nullptr || *folder == '\0') {
        return std::nullopt;
    }
    return fs::path(folder);
}

class MarkerOnAFullDisk : public ::testing::TestWithParam<TOrderCase> {};

TEST_P(MarkerOnAFullDisk, TheFileIsClosedOnceAndAFullDiskFromAnyStepIsReported) {
    const TOrderCase& c = GetParam();
    const ziptest::TempDir withRoom;
    const std::optional<fs::path> folder = FolderOf(c.Place, withRoom);
    if (!folder) {
        GTEST_SKIP() << "no full file system: on-full-disks.sh mounts them when run as root";
    }
    const fs::path marker = *folder / "actualiza";

    TWriteLineOutcome outcome = TWriteLineOutcome::Written;
    int closes = 0;
    {
        const TWatchedCloses watched(c.Close);
        outcome = WriteTextLine(marker.u16string(), "");
        closes = watched.Count();
    }
    EXPECT_EQ(outcome, c.Outcome);
    EXPECT_EQ(closes, c.Closes) << "the file is closed once, before the outcome";

    if (c.Place == TPlace::NoRoomForTheFile) {
        EXPECT_FALSE(fs::exists(marker));
        return;
    }
    // Nothing holds the file any more: it opens for writing alone, and goes.
    const std::string expected = c.Place == TPlace::WithRoom ? "\r\n" : "";
    EXPECT_EQ(ziptest::ReadFile(marker), expected) << "what reached the file";
    EXPECT_NO_THROW(platform::CreateFileForWriting(marker.u16string()));
    std::error_code removed;
    EXPECT_TRUE(fs::remove(marker, removed)) << removed.message();
}

constexpr TOrderCase OrderCases[] = {
    {"AFolderWithRoom", TPlace::WithRoom, TClose::AsTheSystemSays, TWriteLineOutcome::Written, 1},
    {"NoRoomForTheFile", TPlace::NoRoomForTheFile, TClose::AsTheSystemSays,
     TWriteLineOutcome::DiskFull, 0},
    {"NoRoomForTheLine", TPlace::NoRoomForTheLine, TClose::AsTheSystemSays,
     TWriteLineOutcome::DiskFull, 1},
    {"ACloseThatReportsAFullDisk", TPlace::WithRoom, TClose::ReportsAFullDisk,
     TWriteLineOutcome::DiskFull, 1},
    {"ACloseThatFailsOtherwise", TPlace::WithRoom, TClose::FailsOtherwise,
     TWriteLineOutcome::Failed, 1},
    {"NoRoomForTheLineAndACloseThatFailsOtherwise", TPlace::NoRoomForTheLine,
     TClose::FailsOtherwise, TWriteLineOutcome::DiskFull, 1},
};

INSTANTIATE_TEST_SUITE_P(Places, MarkerOnAFullDisk, ::testing::ValuesIn(OrderCases),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
