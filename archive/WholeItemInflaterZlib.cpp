// Builds without libdeflate leave every item to zlib.
#include "archive/WholeItemInflater.h"

struct TWholeItemInflater::TDecoder {};

TWholeItemInflater::TWholeItemInflater() = default;

TWholeItemInflater::~TWholeItemInflater() = default;

std::optional<bool> TWholeItemInflater::Inflate(std::span<const std::uint8_t>, std::int64_t,
                                                std::size_t, const TSink&) {
    return std::nullopt;
}
