#pragma once

// A GET whose body goes into a file created for it, as the package download
// and the invoice do: the file is made anew (an older one is cut to nothing
// before the request goes out), the request asks that no cache answer it, and
// the body is written piece by piece as it arrives.

#include "service/HttpClient.h"
#include "service/HttpSink.h"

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
    int fd_ = -1;
};

enum class TRequestOutcome {
    Completed, // the whole body is in the file
    Failed,    // the request failed; the file holds what had arrived, if anything
    Aborted,   // the program is closing; nothing is to be shown
};

// Creates the file, sets the client's Pragma and Cache-Control to "no-cache"
// (they stay set), and GETs url into the file, which is closed on return.
// Throws ECreateFileError before anything is sent when the file cannot be made.
TRequestOutcome GetIntoNewFile(THttpClient& http, std::string_view url, std::string_view ansiPath);
