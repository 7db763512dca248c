#pragma once

// An open file of the file system, owned: closed exactly once, by Close or the
// destructor. ReadAt and WriteAt name their position, so the owner keeps its
// own; WriteAll writes at the current position, for files written from start to
// end. Linux has no sharing modes, drive types or per-handle flushing to a
// removable device; there the sharing is ignored.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

namespace platform {

enum class TFileAccess { Read, Write, ReadWrite };

// Which access other openers keep while the file is open (Windows sharing).
enum TFileShare : unsigned { ShareNone = 0, ShareRead = 1, ShareWrite = 2 };

// CreateNew fails when anything is at the path already.
enum class TFileCreation { OpenExisting, CreateAlways, CreateNew };

class TFileHandle {
public:
    TFileHandle() = default;
    // Opens or creates the file; a failure throws std::system_error carrying
    // the system's number and reason.
    TFileHandle(std::u16string_view path, TFileAccess access, unsigned share,
                TFileCreation creation);
    // Takes over a handle opened elsewhere (a descriptor of mkstemp or accept);
    // -1 owns nothing.
    explicit TFileHandle(std::intptr_t native) noexcept : native_(native) {}
    ~TFileHandle() { Close(); }
    TFileHandle(TFileHandle&& other) noexcept : native_(std::exchange(other.native_, -1)) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept {
        if (this != &other) {
            Close();
            native_ = std::exchange(other.native_, -1);
        }
        return *this;
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    bool Valid() const;
    // The descriptor on Linux, the HANDLE on Windows; still owned by this object.
    std::intptr_t NativeHandle() const { return native_; }
    // Reads up to count bytes at offset; fewer only at the end of the file.
    // A failed read throws std::system_error.
    std::int64_t ReadAt(void* buffer, std::int64_t count, std::int64_t offset);
    // Writes up to count bytes at offset; fewer when the device is full.
    std::int64_t WriteAt(const void* buffer, std::int64_t count, std::int64_t offset);
    // Writes every byte at the current position, going on after a short or an
    // interrupted write. Empty when all is written; else the system's reason
    // (IsDiskFull tells a full device).
    std::error_code WriteAll(std::span<const char> bytes);
    // The file's size; a failure throws std::system_error.
    std::int64_t Size() const;
    // Cuts or extends the file; false on failure.
    bool SetSize(std::int64_t size);
    // Writes the file's buffers to the device; false on failure.
    bool Flush();
    // Sets the last-write time from a DOS date and time read as local time;
    // false when the date is invalid or the system refuses.
    bool SetLastWriteDosTime(std::uint16_t date, std::uint16_t time);
    // Gives the open file the attributes, as SetFileAttributes does by name
    // (see FileAttributes.h); false on failure.
    bool SetAttributes(std::uint32_t attributes, std::optional<std::uint32_t> unixMode);
    // False when the system reports a failed close; the handle is gone either way.
    bool Close();
    // Close, with the system's reason when it fails (the delayed write error
    // of a full device or a network share); empty when it closed well.
    std::error_code CloseWithReason();

    // The system call behind Close, given the native handle; 0 for success.
    // Only tests replace it: the delayed write errors that a close reports
    // come from network and full devices, which no test can summon on demand.
    using TCloseCall = int (*)(std::intptr_t native);
    static TCloseCall& CloseCall();

private:
    // A file descriptor on Linux, a HANDLE on Windows.
    std::intptr_t native_ = -1;
};

// Whether a reason of WriteAll, CloseWithReason or a failed open says that
// the device, or the user's quota, has no room left: ENOSPC or EDQUOT on
// Linux, ERROR_DISK_FULL or ERROR_HANDLE_DISK_FULL on Windows.
bool IsDiskFull(std::error_code reason);

// Creates the file at the path for writing alone, or cuts an existing one to
// nothing; no other opener shares it. A failure throws std::system_error.
TFileHandle CreateFileForWriting(std::u16string_view path);

} // namespace platform
