#pragma once

// The file that a downloaded body goes into, piece by piece as it arrives.
// FileSinkLinux.cpp writes through a file descriptor, FileSinkWindows.cpp
// through a Windows file handle opened without sharing.

#include "service/HttpSink.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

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
    // Creates the file at the Windows-1252 path, replacing any file there.
    explicit TFileSink(std::string_view ansiPath);
    ~TFileSink() override;
    TFileSink(const TFileSink&) = delete;
    TFileSink& operator=(const TFileSink&) = delete;

    void Write(std::span<const char> piece) override;

private:
    std::string path_; // UTF-8, for messages
    // A file descriptor on Linux, a HANDLE on Windows.
    std::intptr_t file_ = -1;
};
