#pragma once

// The CRC-32 of ZIP (APPNOTE 4.4.7) as a running register: the caller starts it
// at 0xFFFFFFFF and complements it at the end, so the final value equals zlib's
// crc32 of all the bytes.

#include <cstdint>
#include <span>

void AccumulateCrc(std::uint32_t& crc, std::span<const std::uint8_t> bytes);
