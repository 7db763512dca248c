// flock on a lock file opened without following a link. The file is removed
// by its holder as it lets go; one who opened it just before then finds the
// path no longer names the file it locked, and tries again on a new one.
#include "platform/FolderLock.h"

#include "platform/CodePages.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int Descriptor(const TFileHandle& file) {
    return static_cast<int>(file.NativeHandle());
}

} // namespace

TFileHandle TFolderLock::OpenLockFile(const std::u16string& path) {
    return TFileHandle(::open(codepages::WideToUtf8(path).c_str(),
                              O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
}

TFolderLock::TTry TFolderLock::TryLock(const TFileHandle& file) {
    if (::flock(Descriptor(file), LOCK_EX | LOCK_NB) == 0) {
        return TTry::Locked;
    }
    return errno == EWOULDBLOCK ? TTry::Busy : TTry::Failed;
}

bool TFolderLock::StillTheLockFile(const TFileHandle& file, const std::u16string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(Descriptor(file), &opened) == 0 &&
           ::lstat(codepages::WideToUtf8(path).c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

void TFolderLock::Release() noexcept {
    if (state_ != TState::Held) {
        return;
    }
    // Removed while still locked: a newcomer that opened this file before
    // finds it gone once it gets the lock, and makes a new one.
    ::unlink(codepages::WideToUtf8(path_).c_str());
    file_.Close();
    state_ = TState::Unavailable;
}

} // namespace platform
