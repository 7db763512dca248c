#pragma once

// The component's own block layout, used for items of methods it does not
// otherwise know (with version needed above 1.0): a 50-byte header, then per
// block its 4-byte length and bytes. Every field is little-endian.
//
// 0 block size(4) 8 total decoded length(4) 16 block count(4)
// 20 zero for decodable compressed blocks(1) 21 zlib blocks(1)
// 22 0xFFFF unless enciphered(2)

#include "archive/ByteCursor.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace blocklayout {

inline constexpr std::size_t HeaderLength = 50;
inline constexpr std::size_t BlockLengthLength = 4;
inline constexpr std::uint16_t NotEnciphered = 0xFFFF;

struct THeader {
    std::uint32_t BlockSize = 0;
    std::uint32_t TotalLength = 0;
    std::uint32_t Count = 0;
    std::uint8_t Byte20 = 0;
    std::uint8_t ZlibBlocks = 0;
    std::uint16_t Cipher = 0;
};

inline THeader DecodeHeader(std::span<const std::uint8_t> bytes) {
    TByteCursor c(bytes);
    THeader h;
    h.BlockSize = c.U32();
    c.Skip(4);
    h.TotalLength = c.U32();
    c.Skip(4);
    h.Count = c.U32();
    h.Byte20 = c.U8();
    h.ZlibBlocks = c.U8();
    h.Cipher = c.U16();
    return h;
}

} // namespace blocklayout
