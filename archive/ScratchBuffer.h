#pragma once

// Bytes that are written before they are read: the storage grows to the
// largest size asked for and is kept, never zero-filled, so a buffer reused
// item after item costs no allocation once it has reached its size. Large
// storage comes in huge pages where the system has them: each 4 KiB page
// fault cost a virtual machine tens of microseconds, and a run made thousands.

#include "platform/LargeBlock.h"

#include <cstddef>
#include <cstdint>
#include <span>

class TScratchBuffer {
public:
    // At least size bytes of unspecified content; earlier spans are invalid.
    std::span<std::uint8_t> Take(std::size_t size) {
        if (size > capacity_) {
            bytes_.reset();
            bytes_ = platform::AllocateLargeBlock(size);
            capacity_ = platform::LargeBlockSize(size);
        }
        return {bytes_.get(), size};
    }

    void Release() {
        bytes_.reset();
        capacity_ = 0;
    }

private:
    platform::TLargeBlock bytes_;
    std::size_t capacity_ = 0;
};
