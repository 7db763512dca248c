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
        Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        return Blocks.back().get();
    }
    if (size > FreeSize) {
        Blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(BlockSize));
        Free = Blocks.back().get();
        FreeSize = BlockSize;
    }
    std::byte* piece = Free;
    Free += size;
    FreeSize -= size;
    return piece;
}

std::byte* TItemArena::ExtendLast(const std::byte* start, std::size_t oldSize,
                                  std::size_t newSize) {
    oldSize = Even(oldSize);
    newSize = Even(newSize);
    if (start == nullptr || start + oldSize != Free || newSize < oldSize ||
        newSize - oldSize > FreeSize) {
        return nullptr;
    }
    Free += newSize - oldSize;
    FreeSize -= newSize - oldSize;
    return Free - newSize;
}

void TItemArena::Clear() {
    std::vector<std::unique_ptr<std::byte[]>>().swap(Blocks);
    Free = nullptr;
    FreeSize = 0;
}
