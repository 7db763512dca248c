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

// A few tries are enough: each lost one means a holder let go meanwhile.
constexpr int Attempts = 5;

std::string LockPath(std::u16string_view folder) {
    std::string path = codepages::WideToUtf8(folder);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path + codepages::WideToUtf8(TFolderLock::FileName);
}

// The path still names the open file: it was not removed or replaced meanwhile.
bool StillNamed(int descriptor, const std::string& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

TFolderLock::TFolderLock(std::u16string_view folder)
    : path_(codepages::Utf8ToWide(LockPath(folder))) {
    const std::string path = codepages::WideToUtf8(path_);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        TFileHandle file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (!file.Valid()) {
            return;
        }
        const int descriptor = static_cast<int>(file.NativeHandle());
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                state_ = TState::HeldElsewhere;
            }
            return;
        }
        if (StillNamed(descriptor, path)) {
            file_ = std::move(file);
            state_ = TState::Held;
            return;
        }
    }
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
