// LockFileEx on a lock file that every opener shares for reading, writing and
// deleting. Its holder marks it for deletion as it lets go; one who opened it
// just before then finds it pending deletion once it gets the lock, and tries
// again on a new one. A file pending deletion cannot be opened: that, like an
// antivirus scanner's hold, is waited out for a few seconds.
#include "platform/FolderLock.h"

#include "platform/HeldFileWindows.h"
#include "platform/WideTextWindows.h"

#include <windows.h>

namespace platform {

namespace {

HANDLE Handle(const TFileHandle& file) {
    return reinterpret_cast<HANDLE>(file.NativeHandle());
}

} // namespace

TFileHandle TFolderLock::OpenLockFile(const std::u16string& path) {
    const std::wstring name = SystemPath(path);
    HANDLE opened = INVALID_HANDLE_VALUE;
    RetryWhileHeld([&] {
        opened = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        return opened != INVALID_HANDLE_VALUE;
    });
    return TFileHandle(reinterpret_cast<std::intptr_t>(opened));
}

TFolderLock::TTry TFolderLock::TryLock(const TFileHandle& file) {
    OVERLAPPED whole{};
    if (::LockFileEx(Handle(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &whole)) {
        return TTry::Locked;
    }
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? TTry::Busy : TTry::Failed;
}

bool TFolderLock::StillTheLockFile(const TFileHandle& file, const std::u16string&) {
    FILE_STANDARD_INFO info{};
    return ::GetFileInformationByHandleEx(Handle(file), FileStandardInfo, &info, sizeof info) &&
           !info.DeletePending;
}

void TFolderLock::Release() noexcept {
    if (state_ != TState::Held) {
        return;
    }
    // Marked for deletion while still locked; it goes with the last handle.
    FILE_DISPOSITION_INFO remove{TRUE};
    ::SetFileInformationByHandle(Handle(file_), FileDispositionInfo, &remove, sizeof remove);
    OVERLAPPED whole{};
    ::UnlockFileEx(Handle(file_), 0, 1, 0, &whole);
    file_.Close();
    state_ = TState::Unavailable;
}

} // namespace platform
