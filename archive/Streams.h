#pragma once

#include <cstddef>
#include <cstdint>

// The byte streams the archive component reads from and writes to: the archive
// file, output files, memory buffers and the null stream. Offsets are 64-bit.
enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Reads up to count bytes; returns how many were read (0 at the end).
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    // Writes up to count bytes; returns how many were written (fewer when the
    // device is full).
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    // Moves the position and returns the new one.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;

    std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    std::int64_t Size() {
        const std::int64_t here = Position();
        const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
        Seek(here, TSeekOrigin::soBeginning);
        return end;
    }
};
