#pragma once

// An archive in memory that counts the bytes read from it into a counter the
// test keeps (the component owns the stream once it is opened).

#include "archive/MemoryStream.h"

#include <cstdint>
#include <string>

namespace archivetest {

class TCountingStream final : public TStream {
public:
    TCountingStream(std::string bytes, std::int64_t& read)
        : bytes_(std::move(bytes)), read_(read) {}

    std::int64_t Read(void* buffer, std::int64_t count) override {
        const std::int64_t n = bytes_.Read(buffer, count);
        read_ += n;
        return n;
    }
    std::int64_t Write(const void* buffer, std::int64_t count) override {
        return bytes_.Write(buffer, count);
    }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
        return bytes_.Seek(offset, origin);
    }

private:
    TMemoryStream bytes_;
    std::int64_t& read_;
};

} // namespace archivetest
