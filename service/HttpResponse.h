#pragma once

// One request's response as the client handles it, whatever transport
// carries it: the transport hands over status lines, header lines and body
// data; this decides the status (skipping interim 1xx responses), how the
// body is framed, which cookies to keep, whether the body reaches the
// caller's destination (2xx only: an error's body is read and dropped), and
// raises the progress events.

#include "service/HttpCookieJar.h"
#include "service/HttpRequestHead.h"
#include "service/HttpSink.h"
#include "service/HttpUrl.h"
#include "service/HttpWorkEvents.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class TBodyFraming {
    None,       // status 204 or 304, or Content-Length 0
    Length,     // Content-Length bytes
    Chunked,    // Transfer-Encoding: chunked (RFC 9112, section 7.1)
    UntilClose, // neither: the body ends when the server closes
};

class THttpResponse {
public:
    // The largest piece of body written to the destination at once.
    static constexpr std::size_t MaxPiece = 32'768;

    // range: what the request asked for with "Range" (none for the whole
    // body); a 206 answer's progress counts then start at its first byte. A
    // 206 to a request without one fails as a status other than 2xx does.
    THttpResponse(const THttpUrl& url, THttpSink& destination, const THttpWorkEvents& events,
                  THttpCookieJar& cookies, const THttpRange* range = nullptr);

    // A line of the head: a status line ("HTTP/1.1 200 OK"), a header field,
    // or the empty line that ends the head. A line break at its end is
    // allowed. Once the final head is complete, lines are trailer fields and
    // are ignored. Throws EHttpError(Transfer) at the end of a head whose
    // Content-Length is no length or two that differ.
    void HeaderLine(std::string_view line);
    // Whether the line is the (empty) one that ends a head; blanks and a line
    // break do not count.
    static bool EndsHead(std::string_view line);
    // Body bytes as they arrive, in pieces of at most MaxPiece; dropped when
    // the head says there is no body.
    void BodyData(std::string_view data);
    // Raises OnWorkEnd when the body was begun; call once the body ends,
    // whether it ended well or not.
    void EndWork();
    // Throws EHttpError(Status) unless the final status is 2xx (and a 206
    // answers a range).
    void CheckStatus() const;

    int Status() const noexcept { return status_; }
    // True once the empty line after a final (non-1xx) status has come.
    bool HeadComplete() const noexcept { return headComplete_; }
    TBodyFraming Framing() const noexcept;
    // The announced length; -1 when none was given.
    std::int64_t ContentLength() const noexcept { return contentLength_; }
    std::int64_t Received() const noexcept { return count_; }
    const THttpReplyHead& Head() const noexcept { return head_; }
    // False when the server said it closes the connection after this response.
    bool KeepsConnection() const noexcept { return keepAlive_; }

private:
    void StatusLine(std::string_view line);
    void FieldLine(std::string_view line);
    void ContentLengthField(std::string_view value);
    void HeadEnded();
    void RaiseBegin();
    bool Succeeded() const noexcept;

    const THttpUrl& url_;
    THttpSink& destination_;
    const THttpWorkEvents& events_;
    THttpCookieJar& cookies_;
    int status_ = 0;
    bool headComplete_ = false;
    bool chunked_ = false;
    bool keepAlive_ = true;
    std::int64_t contentLength_ = -1;
    bool lengthInvalid_ = false; // a Content-Length that is no length, or two that differ
    bool workBegun_ = false;
    std::int64_t count_ = 0;
    bool ranged_ = false;
    std::int64_t resumeFrom_ = 0;
    std::int64_t countBase_ = 0;     // what the progress counts add to count_
    std::int64_t pendingBegin_ = -1; // the expected length OnWorkBegin is yet to give
    THttpReplyHead head_;
};
