// libdeflate's Adler-32 uses the processor's vector instructions, several
// times as fast as zlib's.
#include "archive/Adler32.h"

#include <libdeflate.h>

std::uint32_t AccumulateAdler(std::uint32_t adler, std::span<const std::uint8_t> bytes) {
    return libdeflate_adler32(adler, bytes.data(), bytes.size());
}
