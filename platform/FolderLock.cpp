// Taking the lock and moving it, the same on both platforms; the steps on the
// lock file itself are FolderLockLinux.cpp's and FolderLockWindows.cpp's.
#include "platform/FolderLock.h"

#include "platform/FileSystem.h"

#include <utility>

namespace platform {

namespace {

// A few tries are enough: each lost one means a holder let go meanwhile.
constexpr int Attempts = 5;

std::u16string LockPath(std::u16string_view folder) {
    std::u16string path(folder);
    if (path.empty() || path.back() != PathSeparator()) {
        path += PathSeparator();
    }
    return path + std::u16string(TFolderLock::FileName);
}

} // namespace

TFolderLock::TFolderLock(std::u16string_view folder) : path_(LockPath(folder)) {
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        TFileHandle file = OpenLockFile(path_);
        if (!file.Valid()) {
            return;
        }
        switch (TryLock(file)) {
        case TTry::Busy:
            state_ = TState::HeldElsewhere;
            return;
        case TTry::Failed:
            return;
        case TTry::Locked:
            break;
        }
        if (StillTheLockFile(file, path_)) {
            file_ = std::move(file);
            state_ = TState::Held;
            return;
        }
    }
}

TFolderLock::~TFolderLock() {
    Release();
}

TFolderLock::TFolderLock(TFolderLock&& other) noexcept
    : path_(std::move(other.path_)), file_(std::move(other.file_)),
      state_(std::exchange(other.state_, TState::Unavailable)) {}

TFolderLock& TFolderLock::operator=(TFolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        path_ = std::move(other.path_);
        file_ = std::move(other.file_);
        state_ = std::exchange(other.state_, TState::Unavailable);
    }
    return *this;
}

} // namespace platform
