#pragma once

// The file that a downloaded body goes into, piece by piece as it arrives,
// opened without sharing. FileSinkLinux.cpp and FileSinkWindows.cpp word the
// system's reason for a failure as each platform does.

#include "platform/FileHandle.h"
#include "service/HttpSink.h"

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

// A file opened for writing from its start, closed when the object goes.
class TFileSink final : public THttpSink {
public:
    // Creates the file at the path, replacing any file there.
    explicit TFileSink(std::u16string_view path);
    TFileSink(const TFileSink&) = delete;
    TFileSink& operator=(const TFileSink&) = delete;

    void Write(std::span<const char> piece) override;

private:
    // The system's reason, as the messages give it.
    static std::string Reason(std::error_code error);

    std::string path_; // UTF-8, for messages
    platform::TFileHandle file_;
};
