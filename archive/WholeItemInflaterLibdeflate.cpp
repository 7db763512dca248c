#include "archive/WholeItemInflater.h"

#include "archive/ChunkSizing.h"

#include <libdeflate.h>

#include <algorithm>

struct TWholeItemInflater::TDecoder {
    libdeflate_decompressor* Handle = libdeflate_alloc_decompressor();
    ~TDecoder() { libdeflate_free_decompressor(Handle); }
};

TWholeItemInflater::TWholeItemInflater() : decoder_(std::make_unique<TDecoder>()) {}

TWholeItemInflater::~TWholeItemInflater() = default;

bool TWholeItemInflater::DecodesWhole() {
    return true;
}

std::optional<std::span<const std::uint8_t>>
TWholeItemInflater::Decode(std::span<const std::uint8_t> data, std::int64_t expectedSize) {
    // The output is held whole, so only sizes that a chunk's output buffer
    // could have; a stream that decodes to more than expected is zlib's to
    // judge, piece by piece.
    if (decoder_->Handle == nullptr || expectedSize < 0 || expectedSize > chunks::MaxOutputBuffer) {
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(expectedSize);
    // One byte more than expected tells an overlong stream from an exact one.
    const std::span<std::uint8_t> output = output_.Take(size + 1);
    std::size_t used = 0;
    std::size_t produced = 0;
    const libdeflate_result result = libdeflate_deflate_decompress_ex(
        decoder_->Handle, data.data(), data.size(), output.data(), output.size(), &used, &produced);
    if (result != LIBDEFLATE_SUCCESS || produced != size || data.size() - used > 3) {
        return std::nullopt;
    }
    return output.first(size);
}
