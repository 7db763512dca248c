/*
 * Makes item contents for the archive writer: data in the block layout, zlib streams and
 * repeatable noise. Blocks are stored as given, so a caller wanting compressed ones passes each
 * through ZlibStream first and sets ZlibBlocks.
 */
#include "tests/common/ZipWriterExtras.h"

#include "tests/common/ZipWriter.h"

#include <zlib.h>

#include <random>
#include <stdexcept>

namespace ziptest {

std::string BlockLayoutData(const BlockLayout& layout) {
    // Starts as zeros, and each field replaces as many bytes as it writes, so the header stays 50
    // bytes long and unset fields read as 0.
    std::string header(50, '\0');
    const auto put32 = [&header](std::size_t at, std::uint32_t value) {
        header.replace(at, 4, Le32(value));
    };
    put32(0, layout.BlockSize);
    put32(8, layout.TotalLength);
    put32(16, static_cast<std::uint32_t>(layout.Blocks.size()));
    header[20] = static_cast<char>(layout.Byte20);
    header[21] = layout.ZlibBlocks ? 1 : 0;
    header.replace(22, 2, Le16(layout.Cipher));
    std::string data = header;
    for (const std::string& block : layout.Blocks) {
        // The prefix counts stored bytes, not decoded ones. Blocks of 10 and 20 bytes give 50 + 14
        // + 24 = 88 in all.
        data += Le32(static_cast<std::uint32_t>(block.size())) + block;
    }
    return data;
}

std::string ZlibStream(std::string_view data) {
    // Goes in as the room available and comes back as the bytes used, hence the resize below.
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &length,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  6) != Z_OK) {
        throw std::runtime_error("compress2 failed");
    }
    out.resize(length);
    return out;
}

std::string Incompressible(std::size_t n, std::uint32_t seed) {
    // The standard fixes this generator's output, so a seed gives the same bytes on each platform.
    std::mt19937 random(seed);
    std::string data(n, '\0');
    for (char& c : data) {
        c = static_cast<char>(random() & 0xFF);
    }
    return data;
}

} // namespace ziptest
