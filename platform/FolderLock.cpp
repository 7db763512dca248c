// The lock's moves and release, the same on both platforms; taking and
// letting go of the lock itself are FolderLockLinux.cpp's and
// FolderLockWindows.cpp's.
#include "platform/FolderLock.h"

#include <utility>

namespace platform {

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
