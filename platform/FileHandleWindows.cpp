// Files through CreateFileW and the handle calls, with the sharing asked for.
#include "platform/FileHandle.h"

#include "platform/FileAttributes.h"
#include "platform/HeldFileWindows.h"
#include "platform/WideTextWindows.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>
#include <windows.h>

namespace platform {

namespace {

HANDLE AsHandle(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

// Must follow the failed call directly, since a later system call may replace the thread's last
// error.
std::system_error LastError(const char* call) {
    return std::system_error(static_cast<int>(::GetLastError()), std::system_category(), call);
}

// As on Linux, a creating open gets both rights whatever access says; access counts only for
// OpenExisting.
DWORD DesiredAccess(TFileAccess access, TFileCreation creation) {
    if (creation != TFileCreation::OpenExisting || access == TFileAccess::ReadWrite) {
        return GENERIC_READ | GENERIC_WRITE;
    }
    return access == TFileAccess::Write ? GENERIC_WRITE : GENERIC_READ;
}

DWORD Disposition(TFileCreation creation) {
    switch (creation) {
    case TFileCreation::CreateAlways:
        return CREATE_ALWAYS;
    case TFileCreation::CreateNew:
        return CREATE_NEW;
    default:
        return OPEN_EXISTING;
    }
}

// Sharing for deletion is never granted, so while the handle is open others cannot delete or
// rename the file.
DWORD ShareMode(unsigned share) {
    return ((share & ShareRead) ? FILE_SHARE_READ : 0) |
           ((share & ShareWrite) ? FILE_SHARE_WRITE : 0);
}

// Splits the 64-bit offset over two DWORDs: 5 GiB, 0x140000000, gives Offset 0x40000000 and
// OffsetHigh 1.
OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return position;
}

// One call moves at most this much, well inside a DWORD.
constexpr std::int64_t MaxPiece = 1 << 30;

struct TWritten {
    std::int64_t Count = 0;
    DWORD Error = 0; // GetLastError when Count falls short
};

// The one loop behind every write: position(done) is where byte done goes,
// nullptr for the current position. A call that takes nothing ends the loop,
// as a full disk or a quota does.
template <typename TPosition>
TWritten WriteLoop(HANDLE file, const char* in, std::int64_t count, TPosition position) {
    TWritten written;
    while (written.Count < count) {
        DWORD n = 0;
        // The minimum is taken in 64 bits before the cast, so a large rest is not cut off: 3 GiB
        // go out as three calls of 1 GiB.
        const auto piece = static_cast<DWORD>(std::min(count - written.Count, MaxPiece));
        if (!::WriteFile(file, in + written.Count, piece, &n, position(written.Count))) {
            written.Error = ::GetLastError();
            break;
        }
        // A call that succeeds without taking a byte would otherwise loop forever. It sets no
        // error of its own, so one is supplied here; without it WriteAll would report success for
        // a short write.
        if (n == 0) {
            written.Error = ERROR_WRITE_FAULT;
            break;
        }
        written.Count += n;
    }
    return written;
}

} // namespace

TFileHandle::TFileHandle(std::u16string_view path, TFileAccess access, unsigned share,
                         TFileCreation creation) {
    const std::wstring name = SystemPath(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    // The lambda's result tells whether the open succeeded. The handle lives outside it so that
    // the last attempt's outcome can be checked afterwards.
    RetryWhileHeld([&] {
        handle = ::CreateFileW(name.c_str(), DesiredAccess(access, creation), ShareMode(share),
                               nullptr, Disposition(creation), FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    if (handle == INVALID_HANDLE_VALUE) {
        throw LastError("CreateFileW");
    }
    // Reached only with an open handle; a failed open throws while native_ is still -1.
    native_ = reinterpret_cast<std::intptr_t>(handle);
}

bool TFileHandle::Valid() const {
    // INVALID_HANDLE_VALUE is -1 as a pointer, the same value as the empty native_.
    return AsHandle(native_) != INVALID_HANDLE_VALUE;
}

// Loops until count bytes are read or the file ends. With a handle opened as here, a positioned
// call also moves the file pointer, unlike pread on Linux, so code that mixes ReadAt or WriteAt
// with WriteAll cannot count on the earlier position.
std::int64_t TFileHandle::ReadAt(void* buffer, std::int64_t count, std::int64_t offset) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        OVERLAPPED position = At(offset + done);
        DWORD n = 0;
        const auto piece = static_cast<DWORD>(std::min(count - done, MaxPiece));
        if (!::ReadFile(AsHandle(native_), out + done, piece, &n, &position)) {
            // A positioned read starting at or past the end fails with this error instead of
            // returning 0 bytes; both mean the end of the file.
            if (::GetLastError() == ERROR_HANDLE_EOF) {
                break;
            }
            throw LastError("ReadFile");
        }
        if (n == 0) {
            break;
        }
        done += n;
    }
    return done;
}

std::int64_t TFileHandle::WriteAt(const void* buffer, std::int64_t count, std::int64_t offset) {
    // Declared outside the lambda because WriteFile uses the pointer after the lambda has
    // returned; each piece refills it.
    OVERLAPPED position{};
    // A full disk or a quota: the caller sees the short count.
    return WriteLoop(AsHandle(native_), static_cast<const char*>(buffer), count,
                     [&](std::int64_t done) {
                         position = At(offset + done);
                         return &position;
                     })
        .Count;
}

std::error_code TFileHandle::WriteAll(std::span<const char> bytes) {
    const TWritten written =
        WriteLoop(AsHandle(native_), bytes.data(), static_cast<std::int64_t>(bytes.size()),
                  [](std::int64_t) -> OVERLAPPED* { return nullptr; });
    return written.Error == 0
               ? std::error_code()
               : std::error_code(static_cast<int>(written.Error), std::system_category());
}

std::int64_t TFileHandle::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(AsHandle(native_), &size)) {
        throw LastError("GetFileSizeEx");
    }
    return size.QuadPart;
}

// SetEndOfFile cuts at the file pointer, so that is moved first. It stays at the new end, and a
// WriteAll that follows goes on from there.
bool TFileHandle::SetSize(std::int64_t size) {
    LARGE_INTEGER end{};
    end.QuadPart = size;
    return ::SetFilePointerEx(AsHandle(native_), end, nullptr, FILE_BEGIN) &&
           ::SetEndOfFile(AsHandle(native_));
}

bool TFileHandle::Flush() {
    return ::FlushFileBuffers(AsHandle(native_)) != 0;
}

// Uses the same system conversions as DosToTime but skips std::time_t. The chain stops at the
// first failure, so an invalid date leaves the file's time unchanged.
bool TFileHandle::SetLastWriteDosTime(std::uint16_t date, std::uint16_t time) {
    FILETIME local{};
    FILETIME universal{};
    return ::DosDateTimeToFileTime(date, time, &local) &&
           ::LocalFileTimeToFileTime(&local, &universal) &&
           ::SetFileTime(AsHandle(native_), nullptr, nullptr, &universal);
}

bool TFileHandle::SetAttributes(std::uint32_t attributes, std::optional<std::uint32_t> unixMode) {
    FILE_BASIC_INFO info{}; // times of 0 stay as they are
    // An attribute value of 0 would also mean no change here. SystemAttributesFor returns
    // FILE_ATTRIBUTE_NORMAL instead of 0, so read-only and the like can be cleared.
    info.FileAttributes = SystemAttributesFor(0, attributes, unixMode);
    return ::SetFileInformationByHandle(AsHandle(native_), FileBasicInfo, &info, sizeof info) != 0;
}

bool TFileHandle::Close() {
    if (!Valid()) {
        return true;
    }
    // native_ is emptied first, so the handle is closed once even when the call reports failure,
    // and a second Close returns true.
    return CloseCall()(std::exchange(native_, -1)) == 0;
}

// The last error is read right after Close, so a replacement for CloseCall has to set it for its
// failure to carry a reason.
std::error_code TFileHandle::CloseWithReason() {
    return Close() ? std::error_code()
                   : std::error_code(static_cast<int>(::GetLastError()), std::system_category());
}

TFileHandle::TCloseCall& TFileHandle::CloseCall() {
    static TCloseCall call = [](std::intptr_t native) {
        // Turns CloseHandle's nonzero success into the 0 for success that Close expects on both
        // systems.
        return ::CloseHandle(AsHandle(native)) != 0 ? 0 : -1;
    };
    return call;
}

// Only the number is compared, not the category, so the reason must hold a Windows error code such
// as WriteAll and CloseWithReason give.
bool IsDiskFull(std::error_code reason) {
    const auto error = static_cast<DWORD>(reason.value());
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

TFileHandle CreateFileForWriting(std::u16string_view path) {
    const std::wstring name = SystemPath(path);
    HANDLE handle = INVALID_HANDLE_VALUE;
    RetryWhileHeld([&] {
        // Asks for writing only and shares nothing, so the returned object cannot serve ReadAt,
        // and other opens fail until it is closed.
        handle = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle != INVALID_HANDLE_VALUE;
    });
    if (handle == INVALID_HANDLE_VALUE) {
        throw LastError("CreateFileW");
    }
    return TFileHandle(reinterpret_cast<std::intptr_t>(handle));
}

} // namespace platform
