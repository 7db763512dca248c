// Fuzz target: the fast decoder of whole items against zlib. Whenever it
// answers, zlib must give the same bytes and pass the item as well. The first
// two input bytes choose the declared size's offset from zlib's output and
// zlib's output buffer size; the rest is the item's deflated data.

#include "fuzz/FuzzCheck.h"

#include "archive/WholeItemInflater.h"
#include "archive/ZlibInflater.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace {

// zlib's own message for the one input that libdeflate decodes and zlib does
// not: a literal/length code of 286 or 287, which a fixed Huffman block can
// hold but no compressor writes.
bool HasInvalidLiteralLengthCode(std::span<const std::uint8_t> data) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) {
        return false;
    }
    std::vector<std::uint8_t> out(64 * 1024);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            break;
        }
    }
    const bool found = rc == Z_DATA_ERROR && stream.msg &&
                       std::strcmp(stream.msg, "invalid literal/length code") == 0;
    inflateEnd(&stream);
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int sizeOffset = static_cast<int>(data[0] % 5) - 2;
    const std::size_t pieceSize = 1 + std::size_t{data[1]} * data[1] * 4;
    const std::span<const std::uint8_t> item(data + 2, size - 2);

    std::vector<std::uint8_t> zlibBytes;
    TZlibInflater zlib(TZlibInflater::THeader::Synthesised);
    const bool zlibPassed = zlib.Feed(item, pieceSize, [&](std::span<const std::uint8_t> part) {
        zlibBytes.insert(zlibBytes.end(), part.begin(), part.end());
        return zlibBytes.size() <= 4 * 1024 * 1024; // a bomb stops alike in both
    });

    const std::int64_t declared = static_cast<std::int64_t>(zlibBytes.size()) + sizeOffset;
    TWholeItemInflater fast;
    const std::optional<std::span<const std::uint8_t>> answer = fast.Decode(item, declared);
    if (!answer) {
        return 0;
    }
    if (!zlibPassed && HasInvalidLiteralLengthCode(item)) {
        return 0;
    }
    FuzzCheck(zlibPassed, "zlib passes what the fast decoder passes");
    FuzzCheck(declared == std::ssize(zlibBytes), "the declared size was met");
    FuzzCheck(std::equal(answer->begin(), answer->end(), zlibBytes.begin(), zlibBytes.end()),
              "the same bytes");
    return 0;
}
