#pragma once

// TItemArena: storage for many small pieces that stay in place until Clear.
// Pieces are cut from large blocks, so an item's name and data cost no heap
// allocation of their own and views into them stay valid while more arrive.

#include <cstddef>
#include <memory>
#include <vector>

class TItemArena {
public:
    static constexpr std::size_t BlockSize = 64 * 1024;

    // Room for size bytes, aligned for char16_t.
    std::byte* Allocate(std::size_t size);
    // Grows the piece at start from oldSize to newSize in place when it is the
    // latest one and its block has room, and returns it; nullptr otherwise.
    std::byte* ExtendLast(const std::byte* start, std::size_t oldSize, std::size_t newSize);
    void Clear();

private:
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* free_ = nullptr; // the rest of the current block
    std::size_t freeSize_ = 0;
};
