#pragma once

// How a web server answers a GET for a static file: validators for the file
// (ETag, Last-Modified) and the "Range" / "If-Range" decision (RFC 9110,
// sections 13.1.5 and 14). Only a single range is served; a request for
// several gets the whole file, as servers may do.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace demo {

struct TValidators {
    std::string ETag;         // strong, with its quotes
    std::string LastModified; // an HTTP date, "Sun, 06 Nov 1994 08:49:37 GMT"
};

// The HTTP date of a moment given in seconds since 1970 (UTC).
std::string HttpDate(std::time_t seconds);

struct TRangeAnswer {
    int Status = 200;        // 200 (whole file), 206 (a part) or 416 (no such part)
    std::uint64_t First = 0; // the part's first and last byte, for 206
    std::uint64_t Last = 0;

    // The fields that go with the answer: "Accept-Ranges", the validators, and
    // "Content-Range" for 206 and 416; each line ends with a line break.
    std::string Fields(const TValidators& validators, std::uint64_t size) const;
    std::uint64_t Length(std::uint64_t size) const {
        return Status == 206 ? Last - First + 1 : Status == 200 ? size : 0;
    }
};

// The answer to a request with these "Range" and "If-Range" values (empty
// when absent) for a file of size bytes. A range that cannot be parsed is
// ignored; an "If-Range" that does not match the file's current validator
// (a weak ETag never does) asks for the whole file.
TRangeAnswer AnswerRange(std::string_view range, std::string_view ifRange,
                         const TValidators& validators, std::uint64_t size);

// Whether a conditional GET (RFC 9110, section 13.2.2) is answered 304:
// "If-None-Match" when given (a list of ETags or "*", compared weakly),
// else "If-Modified-Since" (an HTTP date no earlier than the file's
// Last-Modified). Empty values are absent fields; a date that cannot be
// read is ignored.
bool NotModified(std::string_view ifNoneMatch, std::string_view ifModifiedSince,
                 const TValidators& validators);

// The validator fields that go with a 304, each line ended by a line break.
std::string NotModifiedFields(const TValidators& validators);

} // namespace demo
