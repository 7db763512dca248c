// sendara-folder-lock-holder FOLDER SIGNALS let-go|die
//
// Another run's stand-in for the tests (tests/common/FolderLockHolder.h): a
// process of its own that holds FOLDER's lock, as a second copy of the program
// would, and says so by making SIGNALS/held. It ends once SIGNALS/end exists:
// letting go of the lock ("let-go"), or dying without letting go ("die"),
// which leaves the release to the system. Exit codes: 0, 2 for usage, 3 when
// the folder cannot be held.
#include "platform/FolderLock.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const std::string_view end = argv[3];
    const platform::TFolderLock lock(fs::path(argv[1]).u16string());
    if (lock.State() != platform::TFolderLock::TState::Held) {
        return 3;
    }
    const fs::path signals(argv[2]);
    std::ofstream(signals / "held").put('1');
    // A test that never says "end" has failed; the holder goes after two minutes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!fs::exists(signals / "end") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (end == "die") {
        std::_Exit(0); // no destructor: the lock is left to the system
    }
    return 0;
}
