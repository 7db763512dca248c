#pragma once

// An open file of the file system, owned: closed exactly once, by Close or the
// destructor. Reads and writes name their position, so the owner keeps its own.
// Linux has no sharing modes, drive types or per-handle flushing to a removable
// device; there the sharing is ignored.

#include <cstdint>
#include <string_view>

namespace platform {

enum class TFileAccess { Read, Write, ReadWrite };

// Which access other openers keep while the file is open (Windows sharing).
enum TFileShare : unsigned { ShareNone = 0, ShareRead = 1, ShareWrite = 2 };

enum class TFileCreation { OpenExisting, CreateAlways };

class TFileHandle {
public:
    TFileHandle() = default;
    // Opens or creates the file; a failure throws std::system_error carrying
    // the system's number and reason.
    TFileHandle(std::u16string_view path, TFileAccess access, unsigned share,
                TFileCreation creation);
    ~TFileHandle();
    TFileHandle(TFileHandle&& other) noexcept;
    TFileHandle& operator=(TFileHandle&& other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    bool Valid() const;
    // Reads up to count bytes at offset; fewer only at the end of the file.
    // A failed read throws std::system_error.
    std::int64_t ReadAt(void* buffer, std::int64_t count, std::int64_t offset);
    // Writes up to count bytes at offset; fewer when the device is full.
    std::int64_t WriteAt(const void* buffer, std::int64_t count, std::int64_t offset);
    // The file's size; a failure throws std::system_error.
    std::int64_t Size() const;
    // Cuts or extends the file; false on failure.
    bool SetSize(std::int64_t size);
    // Writes the file's buffers to the device; false on failure.
    bool Flush();
    // Sets the last-write time from a DOS date and time read as local time;
    // false when the date is invalid or the system refuses.
    bool SetLastWriteDosTime(std::uint16_t date, std::uint16_t time);
    // False when the system reports a failed close; the handle is gone either way.
    bool Close();

private:
    // A file descriptor on Linux, a HANDLE on Windows.
    std::intptr_t Native = -1;
};

} // namespace platform
