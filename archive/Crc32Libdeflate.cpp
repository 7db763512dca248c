// libdeflate's CRC-32 uses the processor's carry-less multiply, several times
// as fast as zlib's tables; it keeps the register as zlib does.
#include "archive/Crc32.h"

#include <libdeflate.h>

void AccumulateCrc(std::uint32_t& crc, std::span<const std::uint8_t> bytes) {
    crc = ~libdeflate_crc32(~crc, bytes.data(), bytes.size());
}
