#pragma once

// One run at a time in a folder: a lock file in it, locked for as long as the
// object lives (flock on Linux, LockFileEx on Windows), so that a second copy
// of the program, or a deployment run, that asks for the same folder meanwhile
// is told so at once instead of writing over the first one's files. The system
// lets go of the lock when the process ends however it ends; a lock file left
// by a process that died locks nothing.
//
//   const platform::TFolderLock lock(folder);
//   if (lock.State() == platform::TFolderLock::TState::HeldElsewhere) { ... }
//
// Locks are per open file, so two locks of one process on one folder exclude
// each other as two processes' do.

#include "platform/FileHandle.h"

#include <string>
#include <string_view>

namespace platform {

class TFolderLock {
public:
    enum class TState {
        Held,          // this object holds the folder
        HeldElsewhere, // another run holds it: nothing was touched
        Unavailable,   // no lock file can be made there (a missing or read-only folder)
    };

    // The lock file's name in the folder.
    static constexpr std::u16string_view FileName = u"ActualizarSendara.lock";

    // Tries at once to hold the folder (with or without its separator at the
    // end); never waits for another holder.
    explicit TFolderLock(std::u16string_view folder);
    // A lock that holds nothing.
    TFolderLock() = default;
    // Lets go: the lock file is removed first, so that a finished run leaves
    // the folder as it found it.
    ~TFolderLock();
    TFolderLock(TFolderLock&& other) noexcept;
    TFolderLock& operator=(TFolderLock&& other) noexcept;
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    TState State() const { return state_; }

private:
    // FolderLockLinux.cpp and FolderLockWindows.cpp: the platform's steps of
    // taking the lock (FolderLock.cpp tries them in turn) and letting go.
    enum class TTry { Locked, Busy, Failed };
    // Opens the lock file, made when missing; an invalid handle on failure.
    static TFileHandle OpenLockFile(const std::u16string& path);
    static TTry TryLock(const TFileHandle& file);
    // The locked file is still the one the path names: the holder before did
    // not remove it as it let go.
    static bool StillTheLockFile(const TFileHandle& file, const std::u16string& path);
    void Release() noexcept;

    std::u16string path_; // of the lock file
    TFileHandle file_;
    TState state_ = TState::Unavailable;
};

} // namespace platform
