#pragma once

// Where the HTTP client writes the body of a successful response. The body
// arrives piece by piece (at most 32,768 bytes each) and is written as it
// comes, so a large download never has to fit in memory. A Write that throws
// ends the request; the client rethrows that exception to its caller.

#include <cstdint>
#include <span>
#include <string>

// What a successful response's head said, as far as a destination cares.
struct THttpReplyHead {
    int Status = 0;
    std::int64_t ContentLength = -1; // -1 when none was given
    std::string ETag;                // as sent, quotes included; empty when none
    std::string LastModified;        // as sent; empty when none
    std::string ContentRange;        // as sent; empty when none
};

class THttpSink {
public:
    virtual ~THttpSink() = default;
    // Called once a 2xx head is complete, before the body's first byte and
    // before OnWorkBegin. Throwing ends the request with that exception and
    // nothing of the body is written.
    virtual void Start(const THttpReplyHead&) {}
    virtual void Write(std::span<const char> piece) = 0;
};

// Keeps the body in memory, for short replies such as the sign-in's.
class TMemorySink final : public THttpSink {
public:
    void Write(std::span<const char> piece) override { data_.append(piece.data(), piece.size()); }
    const std::string& Data() const noexcept { return data_; }

private:
    std::string data_;
};
