#pragma once

// A GET whose body goes into a file created for it, as the package download
// and the invoice do: the file is made anew (an older one is cut to nothing
// before the request goes out), the request asks that no cache answer it, and
// the body is written piece by piece as it arrives.

#include "service/FileSink.h"
#include "service/HttpClient.h"

#include <string_view>

enum class TRequestOutcome {
    Completed, // the whole body is in the file
    Failed,    // the request failed; the file holds what had arrived, if anything
    Aborted,   // the program is closing; nothing is to be shown
};

// Creates the file, sets the client's Pragma and Cache-Control to "no-cache"
// (they stay set), and GETs url into the file, which is closed on return.
// Throws ECreateFileError before anything is sent when the file cannot be made.
TRequestOutcome GetIntoNewFile(THttpClient& http, std::string_view url, std::u16string_view path);
