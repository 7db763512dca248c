#pragma once

// Where the HTTP client writes the body of a successful response. The body
// arrives piece by piece (at most 32,768 bytes each) and is written as it
// comes, so a large download never has to fit in memory. A Write that throws
// ends the request; the client rethrows that exception to its caller.

#include <span>
#include <string>

class THttpSink {
public:
    virtual ~THttpSink() = default;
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
