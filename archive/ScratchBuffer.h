#pragma once

// Bytes that are written before they are read: the storage grows to the
// largest size asked for and is kept, never zero-filled, so a buffer reused
// item after item costs no allocation once it has reached its size.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class TScratchBuffer {
public:
    // At least size bytes of unspecified content; earlier spans are invalid.
    std::span<std::uint8_t> Take(std::size_t size) {
        if (size > Capacity) {
            Bytes.reset();
            Bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
            Capacity = size;
        }
        return {Bytes.get(), size};
    }

    void Release() {
        Bytes.reset();
        Capacity = 0;
    }

private:
    std::unique_ptr<std::uint8_t[]> Bytes;
    std::size_t Capacity = 0;
};
