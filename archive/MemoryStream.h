#pragma once

#include "archive/StreamIO.h"
#include "archive/Streams.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

// A TStream over bytes held in memory: an archive read without a file, or
// decoded bytes looked at without writing them. Writing grows it as needed.
class TMemoryStream final : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

    std::int64_t Read(void* buffer, std::int64_t count) override {
        const std::int64_t n = std::clamp<std::int64_t>(Length() - pos_, 0, count);
        if (n > 0) {
            std::memcpy(buffer, bytes_.data() + pos_, static_cast<std::size_t>(n));
        }
        pos_ += n;
        return n;
    }

    std::int64_t Write(const void* buffer, std::int64_t count) override {
        if (count <= 0) {
            return 0;
        }
        const auto end = static_cast<std::size_t>(pos_ + count);
        if (bytes_.size() < end) {
            bytes_.resize(end);
        }
        std::memcpy(bytes_.data() + pos_, buffer, static_cast<std::size_t>(count));
        pos_ += count;
        return count;
    }

    // As a file: a position before the start is an error, beyond the end is
    // allowed (a read there returns nothing).
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
        const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                                  : origin == TSeekOrigin::soCurrent ? pos_
                                                                     : Length();
        if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) {
            throw EStreamError("Seek outside the stream");
        }
        pos_ = base + offset;
        return pos_;
    }

    const std::string& Data() const { return bytes_; }

private:
    std::int64_t Length() const { return static_cast<std::int64_t>(bytes_.size()); }

    std::string bytes_;
    std::int64_t pos_ = 0;
};
