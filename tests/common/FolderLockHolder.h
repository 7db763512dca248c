#pragma once

// Another run holding a folder, in a process of its own: the build's
// sendara-folder-lock-holder (tests/app/windowless), started and waited for
// until it holds the folder's lock, and told to end when the object goes.
//
//   const TFolderLockHolder other(installFolder);
//   ASSERT_TRUE(other.Holding());
//   ... a second run on installFolder must stop ...

#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"

#include <atomic>
#include <filesystem>
#include <thread>

class TFolderLockHolder {
public:
    enum class TEnd {
        LetGo, // the process lets go of the lock and exits
        Die,   // the process exits without letting go: the system releases it
    };

    explicit TFolderLockHolder(const std::filesystem::path& folder, TEnd end = TEnd::LetGo);
    ~TFolderLockHolder();
    TFolderLockHolder(const TFolderLockHolder&) = delete;
    TFolderLockHolder& operator=(const TFolderLockHolder&) = delete;

    // The process holds the folder (false when it could not, or ended).
    bool Holding() const { return holding_; }
    // Tells the process to end and waits for it; its exit code.
    int End();

private:
    ziptest::TempDir signals_;
    std::atomic<bool> ended_{false};
    ziptest::ProcessResult result_;
    std::thread process_;
    bool holding_ = false;
};
