// Builds without libdeflate leave every item to zlib.
#include "archive/WholeItemInflater.h"

struct TWholeItemInflater::TDecoder {};

TWholeItemInflater::TWholeItemInflater() = default;

TWholeItemInflater::~TWholeItemInflater() = default;

bool TWholeItemInflater::DecodesWhole() {
    return false;
}

std::optional<std::span<const std::uint8_t>>
TWholeItemInflater::Decode(std::span<const std::uint8_t>, std::int64_t) {
    return std::nullopt;
}
