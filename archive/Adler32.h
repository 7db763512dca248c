#pragma once

// The Adler-32 of RFC 1950 (the check value of a zlib stream) as a running
// value that starts at 1.

#include <cstdint>
#include <span>

std::uint32_t AccumulateAdler(std::uint32_t adler, std::span<const std::uint8_t> bytes);
