#pragma once

// A bounds-checked little-endian reader over a byte span. Records are decoded
// field by field through it, so endianness and alignment never matter and a
// decoder can only run off its own slice, which throws.

#include <cstdint>
#include <span>
#include <stdexcept>

class TByteCursor {
public:
    explicit TByteCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Remaining() const { return bytes_.size(); }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Take(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Take(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Take(4)); }
    std::uint64_t U64() { return Take(8); }

    // The next n bytes as a cursor of their own.
    TByteCursor Sub(std::size_t n) { return TByteCursor(Skip(n)); }

    // Steps over n bytes and returns them.
    std::span<const std::uint8_t> Skip(std::size_t n) {
        Need(n);
        auto part = bytes_.first(n);
        bytes_ = bytes_.subspan(n);
        return part;
    }

private:
    void Need(std::size_t n) const {
        if (n > bytes_.size()) {
            throw std::out_of_range("record field beyond its buffer");
        }
    }

    std::uint64_t Take(std::size_t width) {
        Need(width);
        std::uint64_t value = 0;
        for (std::size_t i = width; i-- > 0;) {
            value = (value << 8) | bytes_[i];
        }
        bytes_ = bytes_.subspan(width);
        return value;
    }

    std::span<const std::uint8_t> bytes_;
};
