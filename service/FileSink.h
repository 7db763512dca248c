#pragma once

// The file that a downloaded body goes into, piece by piece as it arrives,
// opened without sharing. FileSinkLinux.cpp and FileSinkWindows.cpp word the
// system's reason for a failure as each platform does.

#include "platform/FileHandle.h"
#include "service/HttpSink.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

// The file for the body could not be created; the message names the path.
class ECreateFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A piece of the body could not be written (a full disk, for example).
class EWriteFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Opens a file that holds the first part of a body, to write on at its end.
struct TContinueFile {};

// A file opened for writing from its start, closed when the object goes.
class TFileSink final : public THttpSink {
public:
    // Creates the file at the path, replacing any file there.
    explicit TFileSink(std::u16string_view path);
    // Opens the existing file at the path without cutting it; writing goes
    // on at its end. Throws ECreateFileError when it cannot be opened.
    TFileSink(std::u16string_view path, TContinueFile);
    TFileSink(const TFileSink&) = delete;
    TFileSink& operator=(const TFileSink&) = delete;

    void Write(std::span<const char> piece) override;

    // The bytes the file holds.
    std::int64_t Length() const noexcept { return length_; }
    // Cuts the file to nothing and writes from its start again; throws
    // EWriteFileError when that fails.
    void Restart();

private:
    // The system's reason, as the messages give it.
    static std::string Reason(std::error_code error);
    // Moves the file's position for the next write.
    static std::error_code Seek(platform::TFileHandle& file, std::int64_t offset);

    std::string path_; // UTF-8, for messages
    platform::TFileHandle file_;
    std::int64_t length_ = 0;
};
