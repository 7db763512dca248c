/*
 * Checks an arena that hands out pieces of memory from blocks and can lengthen the newest piece
 * where it lies. A piece must keep its address and bytes however many follow, and must be aligned
 * for char16_t. Growth either keeps the address or is refused with a null pointer.
 */
#include "archive/ItemArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(ItemArena, PiecesStayInPlaceAndIntactWhileMoreArrive) {
    TItemArena arena;
    struct Piece {
        std::byte* At;
        std::string Text;
    };
    std::vector<Piece> pieces;
    // Sizes from empty to beyond a quarter block, odd ones too, over many blocks.
    for (int i = 0; i < 3000; ++i) {
        const std::size_t size =
            i % 7 == 0 ? TItemArena::BlockSize / 3 : static_cast<size_t>(i % 61);
        std::string text(size, static_cast<char>('a' + i % 26));
        std::byte* at = arena.Allocate(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignof(char16_t), 0u) << i;
        // Size 0 does occur, for example at i = 61, and even such a piece must have an aligned
        // address.
        if (size != 0) {
            std::memcpy(at, text.data(), size);
        }
        pieces.push_back({at, std::move(text)});
    }
    // Comparing only after the last allocation shows that no later piece has moved or overwritten
    // an earlier one.
    for (const Piece& p : pieces) {
        ASSERT_EQ(std::memcmp(p.At, p.Text.data(), p.Text.size()), 0);
    }
}

TEST(ItemArena, OnlyTheLatestPieceGrowsInPlace) {
    struct Case {
        const char* What;
        bool Latest;
        std::size_t OldSize;
        std::size_t NewSize;
        bool Grows;
    };
    const Case cases[] = {
        {"latest, room left", true, 10, 30, true},
        {"latest, odd sizes", true, 11, 13, true},
        {"latest, same size", true, 10, 10, true},
        {"latest, shrinking", true, 10, 4, false},
        {"latest, filling its block", true, 10, TItemArena::BlockSize, true},
        {"latest, beyond its block", true, 10, TItemArena::BlockSize + 2, false},
        {"an earlier piece", false, 10, 30, false},
    };
    for (const Case& c : cases) {
        TItemArena arena;
        std::byte* first = arena.Allocate(c.OldSize);
        if (!c.Latest) {
            arena.Allocate(4);
        }
        std::byte* grown = arena.ExtendLast(first, c.OldSize, c.NewSize);
        EXPECT_EQ(grown, c.Grows ? first : nullptr) << c.What;
        if (c.Grows) {
            // The next piece does not overlap the grown one.
            const auto next = reinterpret_cast<std::uintptr_t>(arena.Allocate(2));
            const auto start = reinterpret_cast<std::uintptr_t>(first);
            // Both sides are tested because the next piece may come from another block, which can
            // lie at a lower address.
            EXPECT_TRUE(next >= start + c.NewSize || next + 2 <= start) << c.What;
        }
    }
}

} // namespace
