#pragma once

// Inflate through zlib, owning the z_stream.
//
// Item data of method 8 is raw deflate, read as if the zlib header 0x78 0x01
// stood in front of it (RFC 1950) and no Adler-32 value followed it. After the
// deflate data a zlib stream waits for four check bytes: up to three stray
// bytes behind the data are swallowed by that wait (the item passes), while
// four or more are compared with the check value and fail the item. zlib
// inflates such data raw here, and the check value is kept beside it with a
// faster Adler-32 than zlib's own, which took a tenth of an extraction.

#include "archive/ScratchBuffer.h"

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <span>

class TZlibInflater {
public:
    enum class THeader { Synthesised, InStream };

    // Receives decoded bytes; returns false to stop decoding.
    using TSink = std::function<bool(std::span<const std::uint8_t>)>;

    explicit TZlibInflater(THeader header);
    ~TZlibInflater();
    TZlibInflater(const TZlibInflater&) = delete;
    TZlibInflater& operator=(const TZlibInflater&) = delete;

    // Ready for a new stream with the same header, keeping zlib's window and
    // the output buffer.
    void Reset();

    bool Initialised() const { return initialised_; }
    // zlib met the end of the stream (its check value matched).
    bool Ended() const { return ended_; }

    // Decodes the next piece of compressed data; the stream carries on from the
    // previous piece. The decoded bytes reach the sink in parts of at most
    // outputCapacity bytes. False when zlib answers anything but progress or
    // the stream's end (a preset dictionary asked for included), when input is
    // left after the end of the stream, or when the sink stops.
    bool Feed(std::span<const std::uint8_t> input, std::size_t outputCapacity, const TSink& sink);

private:
    bool Inflate(std::span<const std::uint8_t> input, std::size_t outputCapacity,
                 const TSink& sink);
    // Bytes after the raw deflate data, taken for its check value.
    bool TakeCheckBytes(std::span<const std::uint8_t> bytes);

    z_stream stream_{};
    THeader header_;
    bool initialised_ = false;
    bool dataEnded_ = false; // the raw deflate data has ended
    bool ended_ = false;
    std::uint32_t adler_ = 1; // of the bytes decoded from raw data
    std::uint32_t check_ = 0; // the check bytes so far, big-endian
    int checkLength_ = 0;
    TScratchBuffer output_;
};
