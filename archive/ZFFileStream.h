#pragma once

// TZFFileStream: a file as a TStream, with 64-bit positions and a read buffer
// so that reading a directory record by record costs few system calls. The
// archive file and the extracted output files are such streams.

#include "archive/StreamIO.h"
#include "archive/Streams.h"
#include "platform/FileHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The file could not be opened; the message names the full path and the
// system's reason.
class EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// The file could not be created.
class EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class TZFFileStream : public TStream {
public:
    // Open modes: the low two bits give the access, bits 4 to 7 the sharing
    // (0x00 and 0x10 none, 0x20 others may read, 0x30 others may write, 0x40
    // both; Linux cannot enforce them). fmCreate creates or truncates the file
    // for reading and writing, with no sharing.
    static constexpr std::uint16_t fmOpenRead = 0x0000;
    static constexpr std::uint16_t fmOpenWrite = 0x0001;
    static constexpr std::uint16_t fmOpenReadWrite = 0x0002;
    static constexpr std::uint16_t fmShareExclusive = 0x0010;
    static constexpr std::uint16_t fmShareDenyWrite = 0x0020;
    static constexpr std::uint16_t fmShareDenyRead = 0x0030;
    static constexpr std::uint16_t fmShareDenyNone = 0x0040;
    static constexpr std::uint16_t fmCreate = 0xFF00;

    TZFFileStream(const std::u16string& fileName, std::uint16_t mode);
    // Takes over a file opened at fileName.
    TZFFileStream(const std::u16string& fileName, platform::TFileHandle file)
        : name_(fileName), file_(std::move(file)) {}

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    // A position before the start raises EStreamError; beyond the end is allowed.
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;

    // Reads up to count bytes at offset without moving the position or
    // touching the buffer, so a reader that names its own offsets leaves both
    // as the stream's other users left them; a failed read throws EStreamError.
    std::int64_t ReadAt(void* buffer, std::int64_t count, std::int64_t offset);

    const std::u16string& FileName() const { return name_; }
    // Cuts or extends the file to size bytes; false on failure.
    bool SetSize(std::int64_t size);
    // Writes the file's data to the device; false on failure.
    bool Flush();
    // Sets the last-write time from a DOS date and time (local time); false
    // when the date is invalid or the system refuses.
    bool SetLastWriteDosTime(std::uint16_t date, std::uint16_t time);
    // Closes the file now; false when the system reports a failed close.
    bool Close();
    // Gives up the open file, for another to close; the stream is closed.
    platform::TFileHandle ReleaseFile();

private:
    std::int64_t FileSize() const;
    std::int64_t ReadDirect(void* buffer, std::int64_t count);
    bool FillBuffer();

    static constexpr std::int64_t BufferSize = 64 * 1024;

    std::u16string name_;
    platform::TFileHandle file_;
    std::int64_t pos_ = 0;
    std::vector<std::uint8_t> buffer_; // file bytes [bufferStart_, bufferStart_ + bufferLength_)
    std::int64_t bufferStart_ = 0;
    std::int64_t bufferLength_ = 0;
};
