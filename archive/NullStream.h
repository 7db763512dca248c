/*
 * Keeps only a position and a size, so code that writes, seeks and asks for the size gets the
 * answers of a real output while the bytes are dropped.
 */
#pragma once

#include "archive/Streams.h"

#include <algorithm>

// Accepts and discards every write; used to test items without writing them.
class TNullStream final : public TStream {
public:
    std::int64_t Read(void*, std::int64_t) override { return 0; }

    std::int64_t Write(const void*, std::int64_t count) override {
        if (count <= 0) {
            return 0;
        }
        position_ += count;
        size_ = std::max(size_, position_);
        return count;
    }

    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
        const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                                  : origin == TSeekOrigin::soCurrent ? position_
                                                                     : size_;
        // A target before the start becomes 0. One past the end is kept without growing the size
        // until a write: 1 byte written at 10 makes the size 11.
        position_ = std::max<std::int64_t>(0, base + offset);
        return position_;
    }

private:
    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
};
