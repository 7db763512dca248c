#pragma once

// A deflated item whose data is held whole in memory can be decoded in one call,
// about twice as fast as zlib's inflate, where the build has libdeflate. The
// result must be the one zlib would give, so the fast decoder answers only
// for a stream that it decodes completely and that ends with at most three
// stray bytes (which zlib takes for the start of its check value): everything
// else (damaged data, an unexpected size, four or more stray bytes) is left
// to zlib, which then decodes the same bytes again from the start.

#include "archive/ScratchBuffer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class TWholeItemInflater {
public:
    TWholeItemInflater();
    ~TWholeItemInflater();
    TWholeItemInflater(const TWholeItemInflater&) = delete;
    TWholeItemInflater& operator=(const TWholeItemInflater&) = delete;

    // False in builds where zlib decodes everything.
    static bool DecodesWhole();

    // Decodes all of an item's deflated data, which should give expectedSize
    // bytes, kept here until the next call. Nothing when zlib must decode it
    // instead.
    std::optional<std::span<const std::uint8_t>> Decode(std::span<const std::uint8_t> data,
                                                        std::int64_t expectedSize);

private:
    struct TDecoder;
    std::unique_ptr<TDecoder> decoder_;
    TScratchBuffer output_;
};
