// LockFileEx on a lock file that every opener shares for reading, writing and
// deleting. Its holder marks it for deletion as it lets go; one who opened it
// just before then finds it pending deletion once it gets the lock, and tries
// again on a new one. A file pending deletion cannot be opened: that, like an
// antivirus scanner's hold, is waited out for a few seconds.
#include "platform/FolderLock.h"

#include "platform/Win32HeldFile.h"
#include "platform/Win32Text.h"

#include <windows.h>

namespace platform {

namespace {

// A few tries are enough: each lost one means a holder let go meanwhile.
constexpr int Attempts = 5;

std::u16string LockPath(std::u16string_view folder) {
    std::u16string path(folder);
    if (path.empty() || (path.back() != u'\\' && path.back() != u'/')) {
        path += u'\\';
    }
    return path + std::u16string(TFolderLock::FileName);
}

HANDLE Handle(const TFileHandle& file) {
    return reinterpret_cast<HANDLE>(file.NativeHandle());
}

bool DeletePending(HANDLE file) {
    FILE_STANDARD_INFO info{};
    return ::GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) &&
           info.DeletePending;
}

} // namespace

TFolderLock::TFolderLock(std::u16string_view folder) : path_(LockPath(folder)) {
    const std::wstring path = SystemPath(path_);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        HANDLE opened = INVALID_HANDLE_VALUE;
        RetryWhileHeld([&] {
            opened = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            return opened != INVALID_HANDLE_VALUE;
        });
        TFileHandle file(reinterpret_cast<std::intptr_t>(opened));
        if (!file.Valid()) {
            return;
        }
        OVERLAPPED whole{};
        if (!::LockFileEx(opened, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                          &whole)) {
            if (::GetLastError() == ERROR_LOCK_VIOLATION) {
                state_ = TState::HeldElsewhere;
            }
            return;
        }
        if (!DeletePending(opened)) {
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
    // Marked for deletion while still locked; it goes with the last handle.
    FILE_DISPOSITION_INFO remove{TRUE};
    ::SetFileInformationByHandle(Handle(file_), FileDispositionInfo, &remove, sizeof remove);
    OVERLAPPED whole{};
    ::UnlockFileEx(Handle(file_), 0, 1, 0, &whole);
    file_.Close();
    state_ = TState::Unavailable;
}

} // namespace platform
