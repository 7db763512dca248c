#include "archive/ItemArena.h"

namespace {

std::size_t Even(std::size_t size) {
    return size + (size & 1);
}

} // namespace

std::byte* TItemArena::Allocate(std::size_t size) {
    size = Even(size);
    // A piece larger than a quarter block gets a block of its own, so the
    // current block's rest is not thrown away for it.
    if (size > BlockSize / 4) {
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        return blocks_.back().get();
    }
    if (size > freeSize_) {
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(BlockSize));
        free_ = blocks_.back().get();
        freeSize_ = BlockSize;
    }
    std::byte* piece = free_;
    free_ += size;
    freeSize_ -= size;
    return piece;
}

std::byte* TItemArena::ExtendLast(const std::byte* start, std::size_t oldSize,
                                  std::size_t newSize) {
    oldSize = Even(oldSize);
    newSize = Even(newSize);
    if (start == nullptr || start + oldSize != free_ || newSize < oldSize ||
        newSize - oldSize > freeSize_) {
        return nullptr;
    }
    free_ += newSize - oldSize;
    freeSize_ -= newSize - oldSize;
    return free_ - newSize;
}

void TItemArena::Clear() {
    std::vector<std::unique_ptr<std::byte[]>>().swap(blocks_);
    free_ = nullptr;
    freeSize_ = 0;
}
