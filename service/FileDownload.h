#pragma once

// A GET whose body goes into a file created for it, as the package download
// and the invoice do: the file is made anew (an older one is cut to nothing
// before the request goes out), the request asks that no cache answer it, and
// the body is written piece by piece as it arrives.
//
// The package, a few hundred megabytes, may also resume: a transfer that
// breaks or stalls is asked for again from where it stopped, and a part left
// by an earlier run is carried on, as long as the server's validator (ETag,
// or Last-Modified) says the file is still the same.

#include "service/FileSink.h"
#include "service/HttpClient.h"

#include <string>
#include <string_view>

enum class TRequestOutcome {
    Completed,   // the whole body is in the file
    NotModified, // the copy at hand is current (304): nothing was written, no file is left
    Failed,      // the request failed; the file holds what had arrived, if anything
    Aborted,     // the program is closing; nothing is to be shown
};

// A download that may find that the copy at hand is still current: what it
// is asked with, and the validators of the file it downloaded.
struct TConditionalDownload {
    // The copy's validators; a 304 to the first request says it is current.
    THttpCondition IfChanged;
    // Filled once the download is complete: the validators of the file (the
    // answer's, or those of the part an earlier run left).
    std::string ETag{};
    std::string LastModified{};
};

// Creates the file, sets the client's Pragma and Cache-Control to "no-cache"
// (they stay set), and GETs url into the file, which is closed on return.
// Throws ECreateFileError before anything is sent when the file cannot be made.
TRequestOutcome GetIntoNewFile(THttpClient& http, std::string_view url, std::u16string_view path);

// The small file beside a partly downloaded package that keeps the validator
// its part belongs to, and the length the first answer announced: the
// package's path with ".resume" added.
std::u16string ResumeNotePath(std::u16string_view path);

// As GetIntoNewFile, and besides:
// - When the file and its resume note are there from an earlier run, the file
//   is not cut: the rest is asked for ("Range: bytes=N-", "If-Range" with the
//   note's validator).
// - A transfer that breaks or stalls is tried again after each of the
//   client's ResumeWaits in turn, asking for the rest in the same way; the
//   window stays live meanwhile and Abort ends the wait. A 200 (the file
//   changed, or the server ignores ranges) fills the file again from its
//   start. A 206 is appended only when it is the rest: its Content-Range
//   starts at N and runs to the end of the length the first answer
//   announced, its total is that length, its length (if given) that of the
//   range, and its validator (if given) the one noted; any other 206 starts
//   the download again from the beginning, once, and fails after that. Any
//   other answer fails. Without a validator every try starts from the
//   beginning.
// - The download is complete only when the file holds the announced length
//   (where one was announced): a part that ends short of it is a cut
//   transfer, tried again as a break is.
// - The progress events are those of one transfer: one OnWorkBegin (another
//   only when a try starts the body again), OnWork counts of the whole body,
//   one OnWorkEnd at the very end.
// - The note is written as soon as the first answer names its validator and
//   removed once the body is complete, so a failed or interrupted download
//   leaves the part and its note for the next run (a note that holds the
//   validator alone, as older runs wrote it, is read too).
// - With a conditional, a first request for the whole file carries its
//   condition (not one that resumes a part); a 304 removes the file just
//   made and is NotModified. The conditional then receives the validators
//   of the file downloaded.
TRequestOutcome GetResumable(THttpClient& http, std::string_view url, std::u16string_view path,
                             TConditionalDownload* conditional = nullptr);
