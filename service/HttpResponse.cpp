#include "service/HttpResponse.h"

#include "service/HttpErrors.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        if (StartsWithNoCase(text.substr(at), word)) {
            return true;
        }
    }
    return false;
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

THttpResponse::THttpResponse(const THttpUrl& url, THttpSink& destination,
                             const THttpWorkEvents& events, THttpCookieJar& cookies,
                             const THttpRange* range)
    : url_(url), destination_(destination), events_(events), cookies_(cookies),
      ranged_(range != nullptr), resumeFrom_(range ? range->From : 0) {}

// A 206 answers a request for a range and nothing else (RFC 9110, section
// 15.3.7): to a plain request it is not the body asked for.
bool THttpResponse::Succeeded() const noexcept {
    return status_ >= 200 && status_ < 300 && (status_ != 206 || ranged_);
}

bool THttpResponse::EndsHead(std::string_view line) {
    return TrimBlanks(line).empty();
}

void THttpResponse::HeaderLine(std::string_view line) {
    if (headComplete_) {
        // A proxy's or server's request for authentication that libcurl
        // answers itself: it drops that response's body and hands on the
        // next response's head, which starts afresh. Anything else is a
        // trailer field after a chunked body.
        if (StartsWithNoCase(line, "HTTP/") && count_ == 0) {
            workBegun_ = false;
            pendingBegin_ = -1;
            StatusLine(line);
        }
        return;
    }
    if (StartsWithNoCase(line, "HTTP/")) {
        StatusLine(line);
    } else if (EndsHead(line)) {
        if (status_ >= 200) {
            HeadEnded();
        }
    } else {
        FieldLine(line);
    }
}

void THttpResponse::StatusLine(std::string_view line) {
    // A new status line: an interim 1xx response may come before the final
    // one, and each starts its header fields afresh.
    const auto space = line.find(' ');
    int status = 0;
    if (space != std::string_view::npos) {
        const std::string_view code = line.substr(space + 1, 3);
        std::from_chars(code.data(), code.data() + code.size(), status);
    }
    status_ = status;
    head_ = THttpReplyHead{};
    head_.Status = status;
    headComplete_ = false;
    chunked_ = false;
    contentLength_ = -1;
    lengthInvalid_ = false;
    // HTTP/1.0 closes after each response unless asked to keep the connection.
    keepAlive_ = !StartsWithNoCase(line, "HTTP/1.0");
}

void THttpResponse::FieldLine(std::string_view line) {
    const auto colon = line.find(':');
    const std::string_view value =
        colon == std::string_view::npos ? std::string_view{} : TrimBlanks(line.substr(colon + 1));
    if (StartsWithNoCase(line, "Content-Length:")) {
        ContentLengthField(value);
    } else if (StartsWithNoCase(line, "Transfer-Encoding:")) {
        chunked_ = ContainsNoCase(value, "chunked");
    } else if (StartsWithNoCase(line, "Connection:")) {
        if (ContainsNoCase(value, "close")) {
            keepAlive_ = false;
        } else if (ContainsNoCase(value, "keep-alive")) {
            keepAlive_ = true;
        }
    } else if (StartsWithNoCase(line, "ETag:")) {
        head_.ETag = value;
    } else if (StartsWithNoCase(line, "Last-Modified:")) {
        head_.LastModified = value;
    } else if (StartsWithNoCase(line, "Content-Range:")) {
        head_.ContentRange = value;
    } else if (StartsWithNoCase(line, "Set-Cookie:") && status_ >= 200) {
        cookies_.Store(url_, value);
    }
}

// RFC 9112, section 6.3: a length that is not a string of digits, or one
// that differs from another, leaves the body's end unknown. The same value
// repeated, in one field as a list or in several, counts once (RFC 9110,
// section 8.6).
void THttpResponse::ContentLengthField(std::string_view value) {
    std::size_t at = 0;
    do {
        const std::size_t comma = std::min(value.find(',', at), value.size());
        const std::string_view item = TrimBlanks(value.substr(at, comma - at));
        at = comma + 1;
        std::int64_t length = -1;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), length);
        const bool digits = !item.empty() && std::all_of(item.begin(), item.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        if (!digits || error != std::errc{} || end != item.data() + item.size() ||
            (contentLength_ >= 0 && length != contentLength_)) {
            lengthInvalid_ = true;
            return;
        }
        contentLength_ = length;
    } while (at <= value.size());
}

TBodyFraming THttpResponse::Framing() const noexcept {
    if (status_ == 204 || status_ == 304) {
        return TBodyFraming::None;
    }
    if (chunked_) {
        return TBodyFraming::Chunked;
    }
    if (contentLength_ == 0) {
        return TBodyFraming::None;
    }
    return contentLength_ > 0 ? TBodyFraming::Length : TBodyFraming::UntilClose;
}

void THttpResponse::HeadEnded() {
    headComplete_ = true;
    if (lengthInvalid_) {
        // Whatever framing the rest would get, the server's idea of the body
        // is not ours: nothing of it is taken (as libcurl does for a length
        // it cannot read; one beyond 64 bits, and two, it would take).
        throw EHttpError(THttpFailure::Transfer,
                         "Invalid Content-Length: value: no number, or two that differ");
    }
    head_.ContentLength = contentLength_;
    const TBodyFraming framing = Framing();
    if (framing == TBodyFraming::UntilClose) {
        keepAlive_ = false;
    }
    if (Succeeded()) {
        destination_.Start(head_);
    }
    // The rest of a body asked for from resumeFrom_: progress goes on from
    // there, and the total is the whole body's.
    countBase_ = status_ == 206 ? resumeFrom_ : 0;
    if (framing == TBodyFraming::None) {
        return;
    }
    workBegun_ = true;
    pendingBegin_ = framing == TBodyFraming::Length ? countBase_ + contentLength_ : 0;
}

// OnWorkBegin waits for the body's first byte or its end, so that a response
// whose body is never handed on (see HeaderLine) raises no event.
void THttpResponse::RaiseBegin() {
    if (pendingBegin_ >= 0) {
        const std::int64_t expected = pendingBegin_;
        pendingBegin_ = -1;
        if (events_.OnWorkBegin) {
            events_.OnWorkBegin(TWorkMode::wmRead, expected);
        }
    }
}

void THttpResponse::BodyData(std::string_view data) {
    if (!workBegun_) {
        return; // bytes a response without a body does not own
    }
    RaiseBegin();
    const bool keep = Succeeded();
    while (!data.empty()) {
        const std::string_view piece = data.substr(0, MaxPiece);
        data.remove_prefix(piece.size());
        // An error's body is read to keep the connection usable, then dropped:
        // it never reaches the caller's destination.
        if (keep) {
            destination_.Write(std::span<const char>(piece.data(), piece.size()));
        }
        count_ += static_cast<std::int64_t>(piece.size());
        if (events_.OnWork) {
            events_.OnWork(TWorkMode::wmRead, countBase_ + count_);
        }
    }
}

void THttpResponse::EndWork() {
    if (workBegun_) {
        RaiseBegin();
        workBegun_ = false;
        if (events_.OnWorkEnd) {
            events_.OnWorkEnd(TWorkMode::wmRead);
        }
    }
}

void THttpResponse::CheckStatus() const {
    if (!Succeeded()) {
        throw EHttpError(THttpFailure::Status,
                         "the server answered with status " + std::to_string(status_) +
                             (status_ == 206 ? " to a request for the whole body" : ""),
                         status_);
    }
}
