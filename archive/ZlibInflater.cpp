#include "archive/ZlibInflater.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Deflate, 32 KiB window, no preset dictionary, fastest-level hint.
constexpr std::array<std::uint8_t, 2> SynthesisedHeader{0x78, 0x01};

} // namespace

TZlibInflater::TZlibInflater(THeader header)
    : FHeader(header), FHeaderPending(header == THeader::Synthesised) {
    // The version named is the one the reader was first written against; zlib
    // checks only its major number.
    FInitialised = inflateInit_(&FStream, "1.2.3", static_cast<int>(sizeof(z_stream))) == Z_OK;
}

TZlibInflater::~TZlibInflater() {
    if (FInitialised) {
        inflateEnd(&FStream);
    }
}

void TZlibInflater::Reset() {
    FInitialised = FInitialised && inflateReset(&FStream) == Z_OK;
    FHeaderPending = FHeader == THeader::Synthesised;
    FEnded = false;
    FAlternate = false;
    FNext = 0;
}

bool TZlibInflater::Feed(std::span<const std::uint8_t> input, std::size_t outputCapacity,
                         const TSink& sink) {
    if (!FInitialised || outputCapacity == 0) {
        return false;
    }
    if (FHeaderPending) {
        FHeaderPending = false;
        if (!Inflate(SynthesisedHeader, outputCapacity, sink)) {
            return false;
        }
    }
    while (!input.empty()) {
        const std::size_t piece =
            std::min<std::size_t>(input.size(), std::numeric_limits<uInt>::max());
        if (!Inflate(input.first(piece), outputCapacity, sink)) {
            return false;
        }
        input = input.subspan(piece);
    }
    return true;
}

bool TZlibInflater::Inflate(std::span<const std::uint8_t> input, std::size_t outputCapacity,
                            const TSink& sink) {
    outputCapacity = std::min<std::size_t>(outputCapacity, std::numeric_limits<uInt>::max());
    FStream.next_in = const_cast<Bytef*>(input.data());
    FStream.avail_in = static_cast<uInt>(input.size());
    for (;;) {
        const std::span<std::uint8_t> output = FOutput[FNext].Take(outputCapacity);
        FStream.next_out = output.data();
        FStream.avail_out = static_cast<uInt>(outputCapacity);
        const int rc = inflate(&FStream, Z_NO_FLUSH);
        const std::size_t produced = outputCapacity - FStream.avail_out;
        if (produced > 0) {
            if (FAlternate) {
                FNext ^= 1;
            }
            if (!sink(output.first(produced))) {
                return false;
            }
        }
        if (rc == Z_STREAM_END) {
            // Nothing after the check value can belong to the data.
            FEnded = true;
            return FStream.avail_in == 0;
        }
        if (rc == Z_BUF_ERROR) {
            // No progress was possible: fine once all input is taken, else
            // calling again would make none either.
            return FStream.avail_in == 0;
        }
        if (rc != Z_OK) {
            // Damaged data, and codes such as Z_NEED_DICT that zlib repeats
            // for ever without taking more input.
            return false;
        }
        // A full output buffer may hide pending output even when all input is taken.
        if (FStream.avail_in == 0 && FStream.avail_out != 0) {
            return true;
        }
    }
}
