#pragma once

// Memory for the large buffers of decoding (a chunk, a whole decoded item),
// which are written before they are read and kept for a run. On Linux it is
// given in transparent huge pages where the system allows them: a 2 MiB page
// is made once on its first touch instead of 512 times, which matters most
// in virtual machines, where each fault is expensive. Blocks under 256 KiB,
// which a huge page would mostly waste, and all blocks on Windows are
// ordinary heap memory.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

struct TLargeBlockRelease {
    void operator()(std::uint8_t* block) const noexcept;
};
using TLargeBlock = std::unique_ptr<std::uint8_t[], TLargeBlockRelease>;

// The size of the block AllocateLargeBlock gives for size bytes: size, or
// size rounded up to whole huge pages.
std::size_t LargeBlockSize(std::size_t size);

// At least size bytes of unspecified content, LargeBlockSize(size) in all;
// throws std::bad_alloc.
TLargeBlock AllocateLargeBlock(std::size_t size);

} // namespace platform
