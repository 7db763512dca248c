#pragma once

// Turns the raw bytes of an HTTP/1.1 response (RFC 9112) into what
// THttpResponse takes: head lines, then body data framed by Content-Length,
// chunked transfer coding or the connection's close. Used by the client's
// own transport; it never waits and never touches a socket, so it can be fed
// from memory.

#include "service/HttpResponse.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class THttpResponseParser {
public:
    // The longest head line taken, the most head lines of one response, and
    // the most bytes of its head as a whole (interim heads and trailer
    // fields included): a server cannot make the client hold more.
    static constexpr std::size_t MaxLine = 64 * 1024;
    static constexpr std::size_t MaxLines = 1000;
    static constexpr std::size_t MaxHead = 256 * 1024;

    explicit THttpResponseParser(THttpResponse& response) : response_(response) {}

    // Takes bytes as they arrive; returns how many belong to this response
    // (all of them until it is complete). Throws EHttpError(Transfer) for
    // bytes that are no HTTP response.
    std::size_t Feed(std::string_view bytes);
    // The server closed the connection: completes a body that runs until the
    // close, and throws EHttpError(Transfer) when anything else is cut short.
    void FeedEnd();
    // The final response and its whole body have arrived.
    bool Complete() const noexcept { return state_ == TState::Done; }
    // Nothing of the response has arrived yet.
    bool Untouched() const noexcept { return untouched_; }

private:
    enum class TState { Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailer, Done };

    std::size_t TakeLine(std::string_view bytes, bool& complete);
    void HeadLine();
    void ChunkSizeLine();
    std::size_t TakeBody(std::string_view bytes, std::uint64_t& remaining);

    THttpResponse& response_;
    TState state_ = TState::Head;
    std::string line_;
    std::size_t lines_ = 0;
    std::size_t headBytes_ = 0;
    bool sawStatus_ = false;
    bool untouched_ = true;
    std::uint64_t remaining_ = 0; // of the Content-Length, or of the chunk
};
