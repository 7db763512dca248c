/*
 * Decodes an item in one call and hands the result to a sink in pieces, keeping apart an item that
 * was not decoded (no value) and a sink that stopped early (false).
 */
#include "archive/WholeItemInflater.h"

#include <algorithm>

bool HandInPieces(std::span<const std::uint8_t> bytes, std::size_t pieceSize,
                  const std::function<bool(std::span<const std::uint8_t>)>& sink) {
    // Ten bytes in pieces of 4 reach the sink as 4, 4 and 2; with no bytes the sink is not called
    // and the result is true.
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        if (!sink(bytes.subspan(at, std::min(pieceSize, bytes.size() - at)))) {
            return false;
        }
    }
    return true;
}

std::optional<bool> TWholeItemInflater::Inflate(std::span<const std::uint8_t> data,
                                                std::int64_t expectedSize, std::size_t pieceSize,
                                                const TSink& sink) {
    // A piece size of 0 would keep HandInPieces at the same offset for ever.
    if (pieceSize == 0) {
        return std::nullopt;
    }
    const std::optional<std::span<const std::uint8_t>> output = Decode(data, expectedSize);
    if (!output) {
        return std::nullopt;
    }
    return HandInPieces(*output, pieceSize, sink);
}
