#pragma once

// How much compressed data one step of item decoding reads, and how large an
// output buffer it expects that to need.

#include <cstdint>
#include <optional>

namespace chunks {

// The largest chunk of compressed data read at once.
inline constexpr std::int64_t BlockSize = 1048576;

// The output buffer is never made larger than this; decoded data beyond it is
// handed on in parts, so a forged size ratio cannot ask for huge buffers.
inline constexpr std::int64_t MaxOutputBuffer = 16 * BlockSize;

// A deflated item of at most this many compressed bytes (read in chunks as
// usual) is inflated whole by the fast decoder once its last chunk is in:
// items of a few MiB took most of an extraction's time in zlib.
inline constexpr std::int64_t MaxWholeItemInput = 4 * BlockSize;

// Decoded bytes reach the output in parts of at most this size, whatever the
// output estimate: a part that fits the processor's cache is still there when
// its CRC-32 is taken and when it is copied to the file.
inline constexpr std::int64_t MaxPart = 262144;

// Deflate cannot turn n bytes into more than about 1032 n (its longest match,
// 258 bytes, costs at least two bits): a larger output buffer would only be
// zero-filled for nothing, however large a size the item claims.
inline constexpr std::int64_t MaxInflationRatio = 1032;
std::int64_t InflateBound(std::int64_t n);

// Expected decoded size of m compressed bytes at the item's whole-number
// ratio (uncompressed div compressed): (ratio + 1) x (m + m/2 + 267), cut to a
// multiple of 256, then taken to the nearest power of two.
std::int64_t OutputEstimate(std::int64_t ratio, std::int64_t m);

// The next chunk length: up to one block, halved while the output estimate
// would take a twentieth or more of the free memory, but never below 512 bytes
// by halving. Without a memory figure the block size is the only limit.
std::int64_t ChunkLength(std::int64_t remaining, std::int64_t ratio,
                         std::optional<std::int64_t> freeMemory);

// The output buffer for a chunk of n bytes: the estimate, within the bounds
// and at most one part.
std::int64_t OutputCapacity(std::int64_t ratio, std::int64_t n);

} // namespace chunks
