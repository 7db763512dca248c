// Files through CreateFileW and the handle calls, with the sharing asked for.
#include "platform/FileHandle.h"

#include "platform/FileAttributes.h"
#include "platform/Win32Text.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <windows.h>

namespace platform {

namespace {

HANDLE AsHandle(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

std::system_error LastError(const char* call) {
    return std::system_error(static_cast<int>(::GetLastError()), std::system_category(), call);
}

DWORD DesiredAccess(TFileAccess access, TFileCreation creation) {
    if (creation == TFileCreation::CreateAlways || access == TFileAccess::ReadWrite) {
        return GENERIC_READ | GENERIC_WRITE;
    }
    return access == TFileAccess::Write ? GENERIC_WRITE : GENERIC_READ;
}

DWORD ShareMode(unsigned share) {
    return ((share & ShareRead) ? FILE_SHARE_READ : 0) |
           ((share & ShareWrite) ? FILE_SHARE_WRITE : 0);
}

OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return position;
}

// One call moves at most this much, well inside a DWORD.
constexpr std::int64_t MaxPiece = 1 << 30;

} // namespace

TFileHandle::TFileHandle(std::u16string_view path, TFileAccess access, unsigned share,
                         TFileCreation creation) {
    const HANDLE handle = ::CreateFileW(
        AsWide(path).c_str(), DesiredAccess(access, creation), ShareMode(share), nullptr,
        creation == TFileCreation::CreateAlways ? CREATE_ALWAYS : OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw LastError("CreateFileW");
    }
    Native = reinterpret_cast<std::intptr_t>(handle);
}

bool TFileHandle::Valid() const {
    return AsHandle(Native) != INVALID_HANDLE_VALUE;
}

std::int64_t TFileHandle::ReadAt(void* buffer, std::int64_t count, std::int64_t offset) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        OVERLAPPED position = At(offset + done);
        DWORD n = 0;
        const auto piece = static_cast<DWORD>(std::min(count - done, MaxPiece));
        if (!::ReadFile(AsHandle(Native), out + done, piece, &n, &position)) {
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
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        OVERLAPPED position = At(offset + done);
        DWORD n = 0;
        const auto piece = static_cast<DWORD>(std::min(count - done, MaxPiece));
        if (!::WriteFile(AsHandle(Native), in + done, piece, &n, &position) || n == 0) {
            break; // a full disk or a quota: the caller sees the short count
        }
        done += n;
    }
    return done;
}

std::int64_t TFileHandle::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(AsHandle(Native), &size)) {
        throw LastError("GetFileSizeEx");
    }
    return size.QuadPart;
}

bool TFileHandle::SetSize(std::int64_t size) {
    LARGE_INTEGER end{};
    end.QuadPart = size;
    return ::SetFilePointerEx(AsHandle(Native), end, nullptr, FILE_BEGIN) &&
           ::SetEndOfFile(AsHandle(Native));
}

bool TFileHandle::Flush() {
    return ::FlushFileBuffers(AsHandle(Native)) != 0;
}

bool TFileHandle::SetLastWriteDosTime(std::uint16_t date, std::uint16_t time) {
    FILETIME local{};
    FILETIME universal{};
    return ::DosDateTimeToFileTime(date, time, &local) &&
           ::LocalFileTimeToFileTime(&local, &universal) &&
           ::SetFileTime(AsHandle(Native), nullptr, nullptr, &universal);
}

bool TFileHandle::SetAttributes(std::uint32_t attributes, std::optional<std::uint32_t> unixMode) {
    FILE_BASIC_INFO info{}; // times of 0 stay as they are
    info.FileAttributes = SystemAttributesFor(0, attributes, unixMode);
    return ::SetFileInformationByHandle(AsHandle(Native), FileBasicInfo, &info, sizeof info) != 0;
}

bool TFileHandle::Close() {
    if (!Valid()) {
        return true;
    }
    return CloseCall()(std::exchange(Native, -1)) == 0;
}

TFileHandle::TCloseCall& TFileHandle::CloseCall() {
    static TCloseCall call = [](std::intptr_t native) {
        return ::CloseHandle(AsHandle(native)) != 0 ? 0 : -1;
    };
    return call;
}

} // namespace platform
