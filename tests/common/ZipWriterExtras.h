#pragma once

// More item data for the test archive writer: the component's own block
// layout and whole zlib streams.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ziptest {

struct BlockLayout {
    std::uint32_t BlockSize = 0;     // decoded length of every block but the last
    std::uint32_t TotalLength = 0;   // decoded length of all blocks
    std::vector<std::string> Blocks; // each block's stored bytes
    bool ZlibBlocks = false;         // byte 21: blocks are whole zlib streams
    std::uint8_t Byte20 = 0;         // must be 0 for compressed blocks
    std::uint16_t Cipher = 0xFFFF;   // 0xFFFF: not enciphered
};

// The 50-byte block header followed by each block's length and bytes.
std::string BlockLayoutData(const BlockLayout& layout);

// A whole zlib stream (header, deflate data, Adler-32).
std::string ZlibStream(std::string_view data);

// Data of n bytes that deflate cannot shrink much.
std::string Incompressible(std::size_t n, std::uint32_t seed = 1);

} // namespace ziptest
