#include "archive/ZlibInflater.h"

#include "archive/Adler32.h"

#include <algorithm>
#include <limits>

TZlibInflater::TZlibInflater(THeader header) : header_(header) {
    // The header 0x78 0x01 means deflate with a 32 KiB window and no preset
    // dictionary: raw data with that window. The version named is the one the
    // reader was first written against; zlib checks only its major number.
    const int windowBits = header == THeader::Synthesised ? -MAX_WBITS : MAX_WBITS;
    initialised_ =
        inflateInit2_(&stream_, windowBits, "1.2.3", static_cast<int>(sizeof(z_stream))) == Z_OK;
}

TZlibInflater::~TZlibInflater() {
    if (initialised_) {
        inflateEnd(&stream_);
    }
}

void TZlibInflater::Reset() {
    initialised_ = initialised_ && inflateReset(&stream_) == Z_OK;
    dataEnded_ = false;
    ended_ = false;
    adler_ = 1;
    check_ = 0;
    checkLength_ = 0;
}

bool TZlibInflater::Feed(std::span<const std::uint8_t> input, std::size_t outputCapacity,
                         const TSink& sink) {
    if (!initialised_ || outputCapacity == 0) {
        return false;
    }
    while (!input.empty()) {
        if (dataEnded_) {
            return TakeCheckBytes(input);
        }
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
            if (header_ == THeader::Synthesised) {
                adler_ = AccumulateAdler(adler_, output.first(produced));
            }
            if (!sink(output.first(produced))) {
                return false;
            }
        }
        if (rc == Z_STREAM_END && header_ == THeader::Synthesised) {
            dataEnded_ = true;
            return TakeCheckBytes(input.last(stream_.avail_in));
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

bool TZlibInflater::TakeCheckBytes(std::span<const std::uint8_t> bytes) {
    for (const std::uint8_t byte : bytes) {
        // Nothing after the check value can belong to the data.
        if (ended_) {
            return false;
        }
        check_ = check_ << 8 | byte;
        if (++checkLength_ == 4) {
            if (check_ != adler_) {
                return false;
            }
            ended_ = true;
        }
    }
    return true;
}
