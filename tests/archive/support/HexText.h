#pragma once

// Test data that deflate about halves with Huffman codes alone: an item's
// compressed size is about half its size, and a damaged byte breaks the
// stream rather than only the CRC.

#include <cstddef>
#include <cstdint>
#include <string>

namespace archivetest {

// n pseudo-random hexadecimal digits, the same for the same seed.
inline std::string HexText(std::size_t n, std::uint32_t seed) {
    std::string text(n, '0');
    std::uint32_t x = seed;
    for (char& c : text) {
        x = x * 1664525u + 1013904223u;
        c = "0123456789abcdef"[x >> 28];
    }
    return text;
}

} // namespace archivetest
