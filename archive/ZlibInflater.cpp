#include "archive/ZlibInflater.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// Deflate, 32 KiB window, no preset dictionary, fastest-level hint.
constexpr std::array<std::uint8_t, 2> SynthesisedHeader{0x78, 0x01};

} // namespace

TZlibInflater::TZlibInflater(THeader header)
    : header_(header), headerPending_(header == THeader::Synthesised) {
    // The version named is the one the reader was first written against; zlib
    // checks only its major number.
    initialised_ = inflateInit_(&stream_, "1.2.3", static_cast<int>(sizeof(z_stream))) == Z_OK;
}

TZlibInflater::~TZlibInflater() {
    if (initialised_) {
        inflateEnd(&stream_);
    }
}

void TZlibInflater::Reset() {
    initialised_ = initialised_ && inflateReset(&stream_) == Z_OK;
    headerPending_ = header_ == THeader::Synthesised;
    ended_ = false;
}

bool TZlibInflater::Feed(std::span<const std::uint8_t> input, std::size_t outputCapacity,
                         const TSink& sink) {
    if (!initialised_ || outputCapacity == 0) {
        return false;
    }
    if (headerPending_) {
        headerPending_ = false;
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
    stream_.next_in = const_cast<Bytef*>(input.data());
    stream_.avail_in = static_cast<uInt>(input.size());
    for (;;) {
        const std::span<std::uint8_t> output = output_.Take(outputCapacity);
        stream_.next_out = output.data();
        stream_.avail_out = static_cast<uInt>(outputCapacity);
        const int rc = inflate(&stream_, Z_NO_FLUSH);
        const std::size_t produced = outputCapacity - stream_.avail_out;
        if (produced > 0) {
            if (!sink(output.first(produced))) {
                return false;
            }
        }
        if (rc == Z_STREAM_END) {
            // Nothing after the check value can belong to the data.
            ended_ = true;
            return stream_.avail_in == 0;
        }
        if (rc == Z_BUF_ERROR) {
            // No progress was possible: fine once all input is taken, else
            // calling again would make none either.
            return stream_.avail_in == 0;
        }
        if (rc != Z_OK) {
            // Damaged data, and codes such as Z_NEED_DICT that zlib repeats
            // for ever without taking more input.
            return false;
        }
        // A full output buffer may hide pending output even when all input is taken.
        if (stream_.avail_in == 0 && stream_.avail_out != 0) {
            return true;
        }
    }
}
