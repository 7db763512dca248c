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

bool IsSuccess(int status) {
    return status >= 200 && status < 300;
}

} // namespace

THttpResponse::THttpResponse(const THttpUrl& url, THttpSink& destination,
                             const THttpWorkEvents& events, THttpCookieJar& cookies)
    : url_(url), destination_(destination), events_(events), cookies_(cookies) {}

bool THttpResponse::EndsHead(std::string_view line) {
    return TrimBlanks(line).empty();
}

void THttpResponse::HeaderLine(std::string_view line) {
    if (headComplete_) {
        return; // trailer fields after a chunked body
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
    headComplete_ = false;
    chunked_ = false;
    contentLength_ = -1;
    // HTTP/1.0 closes after each response unless asked to keep the connection.
    keepAlive_ = !StartsWithNoCase(line, "HTTP/1.0");
}

void THttpResponse::FieldLine(std::string_view line) {
    const auto colon = line.find(':');
    const std::string_view value =
        colon == std::string_view::npos ? std::string_view{} : TrimBlanks(line.substr(colon + 1));
    if (StartsWithNoCase(line, "Content-Length:")) {
        std::int64_t length = -1;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), length);
        if (error == std::errc{} && end == value.data() + value.size() && length >= 0) {
            contentLength_ = length;
        }
    } else if (StartsWithNoCase(line, "Transfer-Encoding:")) {
        chunked_ = ContainsNoCase(value, "chunked");
    } else if (StartsWithNoCase(line, "Connection:")) {
        if (ContainsNoCase(value, "close")) {
            keepAlive_ = false;
        } else if (ContainsNoCase(value, "keep-alive")) {
            keepAlive_ = true;
        }
    } else if (StartsWithNoCase(line, "Set-Cookie:") && status_ >= 200) {
        cookies_.Store(url_, value);
    }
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
    const TBodyFraming framing = Framing();
    if (framing == TBodyFraming::UntilClose) {
        keepAlive_ = false;
    }
    if (framing == TBodyFraming::None) {
        return;
    }
    workBegun_ = true;
    if (events_.OnWorkBegin) {
        events_.OnWorkBegin(TWorkMode::wmRead,
                            framing == TBodyFraming::Length ? contentLength_ : 0);
    }
}

void THttpResponse::BodyData(std::string_view data) {
    if (!workBegun_) {
        return; // bytes a response without a body does not own
    }
    const bool keep = IsSuccess(status_);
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
            events_.OnWork(TWorkMode::wmRead, count_);
        }
    }
}

void THttpResponse::EndWork() {
    if (workBegun_) {
        workBegun_ = false;
        if (events_.OnWorkEnd) {
            events_.OnWorkEnd(TWorkMode::wmRead);
        }
    }
}

void THttpResponse::CheckStatus() const {
    if (!IsSuccess(status_)) {
        throw EHttpError(THttpFailure::Status,
                         "the server answered with status " + std::to_string(status_), status_);
    }
}
