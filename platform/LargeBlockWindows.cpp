/*
 * Gives large buffers from the ordinary heap, at exactly the size asked for.
 */
#include "platform/LargeBlock.h"

#include <cstdlib>
#include <new>

namespace platform {

void TLargeBlockRelease::operator()(std::uint8_t* block) const noexcept {
    std::free(block);
}

std::size_t LargeBlockSize(std::size_t size) {
    return size;
}

TLargeBlock AllocateLargeBlock(std::size_t size) {
    // malloc(0) may return null, which would pass for exhausted memory.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return TLargeBlock(static_cast<std::uint8_t*>(block));
}

} // namespace platform
