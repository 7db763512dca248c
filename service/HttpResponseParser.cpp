/*
 * Runs a state machine over the incoming bytes. Feed loops over the input: TakeLine gathers whole
 * lines in line_ for the head, the chunk framing and the trailer, while TakeBody passes body bytes
 * straight on to the response. HeadLine picks the state that follows the head from the response's
 * framing. Since all progress is kept in members, the input may be split at any byte between
 * calls. FeedEnd judges what has come so far once the connection has closed.
 */
#include "service/HttpResponseParser.h"

#include "service/HttpErrors.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& why) {
    throw EHttpError(THttpFailure::Transfer, why);
}

} // namespace

std::size_t THttpResponseParser::Feed(std::string_view bytes) {
    std::size_t used = 0;
    if (!bytes.empty()) {
        untouched_ = false;
    }
    // Stopping at Done leaves bytes after the response uncounted, so the result can be smaller
    // than the input.
    while (used < bytes.size() && state_ != TState::Done) {
        const std::string_view rest = bytes.substr(used);
        bool complete = false;
        switch (state_) {
        case TState::Head:
        case TState::ChunkSize:
        case TState::ChunkDataEnd:
        case TState::Trailer:
            used += TakeLine(rest, complete);
            // No line feed yet: the part is kept in line_, all input is used up, and the next Feed
            // goes on with the same line.
            if (!complete) {
                break;
            }
            if (state_ == TState::Head) {
                HeadLine();
            } else if (state_ == TState::ChunkSize) {
                ChunkSizeLine();
            } else if (state_ == TState::ChunkDataEnd) {
                // Only a line break may follow a chunk's data, as after "hello" in
                // "5\r\nhello\r\n"; more text means the announced size was wrong.
                if (!line_.empty()) {
                    Fail("Illegal or missing hexadecimal sequence in chunked-encoding");
                }
                state_ = TState::ChunkSize;
            } else if (line_.empty()) {
                state_ = TState::Done; // the empty line after the trailer fields
            }
            line_.clear();
            break;
        case TState::Body:
        case TState::ChunkData:
            used += TakeBody(rest, remaining_);
            break;
        case TState::Done:
            break;
        }
    }
    return used;
}

// Gathers one line up to its line feed; a carriage return before it is
// dropped (RFC 9112, section 2.2, lets a bare line feed end a line too).
std::size_t THttpResponseParser::TakeLine(std::string_view bytes, bool& complete) {
    const auto feed = bytes.find('\n');
    const std::string_view part = bytes.substr(0, feed);
    // Checked before appending, so line_ never grows past MaxLine, however small the pieces in
    // which a line arrives.
    if (line_.size() + part.size() > MaxLine) {
        Fail("a line of the response is too long");
    }
    // Chunk-size lines are left out of this sum; otherwise a long body in many small chunks would
    // reach the head's limit.
    if (state_ == TState::Head || state_ == TState::Trailer) {
        headBytes_ += part.size() + (feed == std::string_view::npos ? 0 : 1);
        if (headBytes_ > MaxHead) {
            Fail("the response's head is too long");
        }
    }
    line_.append(part);
    if (feed == std::string_view::npos) {
        return bytes.size();
    }
    // Looks at line_, not at part, because the carriage return may have come with an earlier Feed.
    if (!line_.empty() && line_.back() == '\r') {
        line_.pop_back();
    }
    complete = true;
    return feed + 1;
}

void THttpResponseParser::HeadLine() {
    // Interim heads do not reset the count, so a server cannot send 1xx responses without end.
    if (++lines_ > MaxLines) {
        Fail("the response's head has too many lines");
    }
    const bool statusLine = !sawStatus_;
    if (statusLine) {
        if (!line_.starts_with("HTTP/1.")) {
            Fail("Weird server reply: not an HTTP/1.x status line");
        }
        sawStatus_ = true;
    }
    response_.HeaderLine(line_);
    // The response reads three characters after the first space and reports 0 when they hold no
    // number, so "HTTP/1.1 OK" fails here, and so does "HTTP/1.1 20 ".
    if (statusLine || line_.starts_with("HTTP/")) {
        // A status line: three digits are all that make it one.
        if (response_.Status() < 100 || response_.Status() > 999) {
            Fail("Weird server reply: no status code");
        }
        return;
    }
    if (!THttpResponse::EndsHead(line_)) {
        return;
    }
    // The empty line: either an interim 1xx response ended, and a status line
    // follows, or the final head did.
    if (!response_.HeadComplete()) {
        // The state stays Head, and the next line has to be a status line again.
        sawStatus_ = false;
        return;
    }
    switch (response_.Framing()) {
    case TBodyFraming::None:
        state_ = TState::Done;
        break;
    case TBodyFraming::Length:
        remaining_ = static_cast<std::uint64_t>(response_.ContentLength());
        state_ = TState::Body;
        break;
    case TBodyFraming::Chunked:
        state_ = TState::ChunkSize;
        break;
    case TBodyFraming::UntilClose:
        // Marks a body of unknown length: TakeBody does not count it down, and FeedEnd takes the
        // close as its end.
        remaining_ = UINT64_MAX;
        state_ = TState::Body;
        break;
    }
}

void THttpResponseParser::ChunkSizeLine() {
    // The size in hex, perhaps followed by extensions after ";" or blanks.
    const std::string_view text(line_);
    std::uint64_t size = 0;
    // "1a;x=y" gives 26 and leaves ";x=y", which is accepted. "0x10" gives 0 and leaves "x10",
    // which is refused, as is a size that overflows 64 bits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size, 16);
    const std::string_view after(end, static_cast<std::size_t>(text.data() + text.size() - end));
    if (end == text.data() || error != std::errc{} ||
        !(after.empty() || after.front() == ';' || after.front() == ' ' || after.front() == '\t')) {
        Fail("Illegal or missing hexadecimal sequence in chunked-encoding");
    }
    remaining_ = size;
    // A chunk of size 0 is the last one and has no data; trailer fields or the final empty line
    // follow.
    state_ = size == 0 ? TState::Trailer : TState::ChunkData;
}

std::size_t THttpResponseParser::TakeBody(std::string_view bytes, std::uint64_t& remaining) {
    // With 5 bytes remaining and 8 at hand this takes 5; Feed gives the other 3 to the next state
    // or leaves them to its caller.
    const std::size_t take =
        static_cast<std::size_t>(std::min<std::uint64_t>(remaining, bytes.size()));
    if (remaining != UINT64_MAX) {
        remaining -= take;
    }
    response_.BodyData(bytes.substr(0, take));
    if (remaining == 0) {
        state_ = state_ == TState::ChunkData ? TState::ChunkDataEnd : TState::Done;
    }
    return take;
}

void THttpResponseParser::FeedEnd() {
    if (state_ == TState::Done) {
        return;
    }
    if (state_ == TState::Body && remaining_ == UINT64_MAX) {
        state_ = TState::Done;
        return;
    }
    // Tested before the state, which is still Head here too, so that a connection closed without
    // any reply gets its own message.
    if (untouched_) {
        Fail("Empty reply from server");
    }
    if (state_ == TState::Head) {
        Fail("the connection closed inside the response's head");
    }
    Fail("Transferred a partial file: the connection closed before the body's end");
}
