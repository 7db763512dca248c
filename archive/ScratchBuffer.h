#pragma once

// Bytes that are written before they are read: the storage grows to the
// largest size asked for and is kept, never zero-filled, so a buffer reused
// item after item costs no allocation once it has reached its size. Large
// storage of the decoding thread comes in huge pages where the system has
// them: there a page fault holds up the run. A helper thread's buffers take
// ordinary pages, which hold no more memory than is written: their faults
// overlap with the decoding thread's writes, and two threads' worth of huge
// pages made the largest part of a run's peak memory.

#include "platform/LargeBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

class TScratchBuffer {
public:
    enum class TPages { Huge, Ordinary };

    explicit TScratchBuffer(TPages pages = TPages::Huge) : pages_(pages) {}

    // At least size bytes of unspecified content; earlier spans are invalid.
    std::span<std::uint8_t> Take(std::size_t size) {
        if (size > capacity_) {
            bytes_.reset();
            if (pages_ == TPages::Huge) {
                bytes_ = platform::AllocateLargeBlock(size);
                capacity_ = platform::LargeBlockSize(size);
            } else {
                // Released by free(), as a large block is.
                bytes_.reset(static_cast<std::uint8_t*>(std::malloc(size == 0 ? 1 : size)));
                if (!bytes_) {
                    throw std::bad_alloc();
                }
                capacity_ = size;
            }
        }
        return {bytes_.get(), size};
    }

    void Release() {
        bytes_.reset();
        capacity_ = 0;
    }

private:
    TPages pages_;
    platform::TLargeBlock bytes_;
    std::size_t capacity_ = 0;
};
