// Files through POSIX descriptors. Linux cannot enforce sharing modes, so the
// file is opened without them.
#include "platform/FileHandle.h"

#include "platform/CodePages.h"
#include "platform/DosDateTime.h"
#include "platform/FileAttributes.h"
#include "platform/WriteLoopLinux.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Creation outranks access: a file being created or cut is opened for reading and writing even
// when the caller asked for less. O_EXCL makes the check for an existing name and the creation one
// step.
int OpenFlags(TFileAccess access, TFileCreation creation) {
    if (creation == TFileCreation::CreateAlways) {
        return O_RDWR | O_CREAT | O_TRUNC;
    }
    if (creation == TFileCreation::CreateNew) {
        return O_RDWR | O_CREAT | O_EXCL;
    }
    switch (access) {
    case TFileAccess::Write:
        return O_WRONLY;
    case TFileAccess::ReadWrite:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

// Reads errno, so it must come straight after the failed call, before anything else can change it.
std::system_error SystemError(const char* operation) {
    return std::system_error(errno, std::generic_category(), operation);
}

int Fd(std::intptr_t native) {
    return static_cast<int>(native);
}

} // namespace

TFileHandle::TFileHandle(std::u16string_view path, TFileAccess access, unsigned share,
                         TFileCreation creation) {
    (void)share;
    const std::string utf8 = codepages::WideToUtf8(path);
    // O_CLOEXEC keeps the descriptor out of programs this process starts; the umask narrows 0666.
    native_ = ::open(utf8.c_str(), OpenFlags(access, creation) | O_CLOEXEC, 0666);
    if (native_ < 0) {
        throw SystemError("open");
    }
}

bool TFileHandle::Valid() const {
    return native_ >= 0;
}

// pread leaves the descriptor's current position alone, so this does not disturb WriteAll. A short
// read is continued: with count 10 at offset 100, a first read of 4 bytes is followed by a request
// for 6 at offset 104.
std::int64_t TFileHandle::ReadAt(void* buffer, std::int64_t count, std::int64_t offset) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n =
            ::pread(Fd(native_), out + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw SystemError("read");
        }
        // End of the file: the caller gets the bytes read so far, possibly 0.
        if (n == 0) {
            break;
        }
        done += n;
    }
    return done;
}

std::int64_t TFileHandle::WriteAt(const void* buffer, std::int64_t count, std::int64_t offset) {
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    // A full device or a size limit: the caller sees the short count.
    return WriteLoop(count,
                     [&](std::int64_t done) {
                         return ::pwrite(Fd(native_), in + done, static_cast<size_t>(count - done),
                                         offset + done);
                     })
        .Count;
}

// Unlike WriteAt, this keeps the reason for a short write. Each piece goes on where the
// descriptor's position stands, so only the source pointer advances by done.
std::error_code TFileHandle::WriteAll(std::span<const char> bytes) {
    const auto count = static_cast<std::int64_t>(bytes.size());
    return ErrorOf(WriteLoop(count, [&](std::int64_t done) {
        return ::write(Fd(native_), bytes.data() + done, static_cast<size_t>(count - done));
    }));
}

std::int64_t TFileHandle::Size() const {
    struct stat info {};
    if (::fstat(Fd(native_), &info) != 0) {
        throw SystemError("fstat");
    }
    return info.st_size;
}

bool TFileHandle::SetSize(std::int64_t size) {
    return ::ftruncate(Fd(native_), size) == 0;
}

bool TFileHandle::Flush() {
    return ::fsync(Fd(native_)) == 0;
}

bool TFileHandle::SetLastWriteDosTime(std::uint16_t date, std::uint16_t time) {
    const std::optional<std::time_t> moment = DosToTime(date, time);
    if (!moment) {
        return false;
    }
    // The first entry is the access time, left alone by UTIME_OMIT; the second is the write time.
    const timespec times[2] = {{0, UTIME_OMIT}, {*moment, 0}};
    return ::futimens(Fd(native_), times) == 0;
}

bool TFileHandle::SetAttributes(std::uint32_t attributes, std::optional<std::uint32_t> unixMode) {
    struct stat info {};
    if (::fstat(Fd(native_), &info) != 0) {
        return false;
    }
    // The comparison below covers 07777 although the new mode has at most 0777. A file with mode
    // 04755 given 0755 therefore still goes to fchmod, which clears its set-user-ID bit.
    const auto mode = static_cast<mode_t>(SystemAttributesFor(info.st_mode, attributes, unixMode));
    // Most files already have the mode they are given: a call saved per file.
    return (info.st_mode & 07777) == mode || ::fchmod(Fd(native_), mode) == 0;
}

bool TFileHandle::Close() {
    if (native_ < 0) {
        return true;
    }
    // The member is cleared before the call, so a failed close is not tried again by the
    // destructor. Linux may already have given the number to another file by then, and a second
    // close would hit that one.
    return CloseCall()(std::exchange(native_, -1)) == 0;
}

// Relies on errno still being the one left by the close call inside Close. An object that owns
// nothing gives an empty reason.
std::error_code TFileHandle::CloseWithReason() {
    return Close() ? std::error_code() : std::error_code(errno, std::generic_category());
}

// Returned by reference to a single static, so assigning to it changes the closing of every
// TFileHandle in the process, the destructor's included.
TFileHandle::TCloseCall& TFileHandle::CloseCall() {
    static TCloseCall call = [](std::intptr_t native) { return ::close(Fd(native)); };
    return call;
}

bool IsDiskFull(std::error_code reason) {
    return reason.value() == ENOSPC || reason.value() == EDQUOT;
}

TFileHandle CreateFileForWriting(std::u16string_view path) {
    const std::string utf8 = codepages::WideToUtf8(path);
    // The object takes the descriptor before the check; with -1 it owns nothing, and errno is
    // still that of open when SystemError reads it.
    TFileHandle file(::open(utf8.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.Valid()) {
        throw SystemError("open");
    }
    return file;
}

} // namespace platform
