#include "platform/LargeBlock.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace platform {

namespace {

// The size of a transparent huge page on x86-64 and most other systems.
constexpr std::size_t HugePage = std::size_t{2} << 20;
// From this size on, a block takes whole huge pages.
constexpr std::size_t HugeFrom = std::size_t{256} << 10;

} // namespace

void TLargeBlockRelease::operator()(std::uint8_t* block) const noexcept {
    std::free(block);
}

std::size_t LargeBlockSize(std::size_t size) {
    return size < HugeFrom ? size : (size + HugePage - 1) / HugePage * HugePage;
}

TLargeBlock AllocateLargeBlock(std::size_t size) {
    const std::size_t whole = LargeBlockSize(size);
    void* block = whole < HugeFrom ? std::malloc(whole == 0 ? 1 : whole)
                                   : std::aligned_alloc(HugePage, whole);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (whole >= HugeFrom) {
        // Only advice: where huge pages are off, the block has ordinary pages.
        ::madvise(block, whole, MADV_HUGEPAGE);
    }
    return TLargeBlock(static_cast<std::uint8_t*>(block));
}

} // namespace platform
