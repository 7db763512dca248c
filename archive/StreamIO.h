#pragma once

// Exact reads from a TStream and the errors of the stream layer: a read that
// comes out short raises EReadError, as a short read of a record means the
// file ended inside it.

#include "archive/Streams.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EReadError : public EStreamError {
public:
    EReadError() : EStreamError("Erreur de lecture du flux") {}
};

// Reads exactly bytes.size() bytes at the current position.
inline void ReadBuffer(TStream& stream, std::span<std::uint8_t> bytes) {
    const auto wanted = static_cast<std::int64_t>(bytes.size());
    if (stream.Read(bytes.data(), wanted) != wanted) {
        throw EReadError();
    }
}

// Reads exactly bytes.size() bytes at position.
inline void ReadBufferAt(TStream& stream, std::int64_t position, std::span<std::uint8_t> bytes) {
    if (position < 0 || stream.Seek(position, TSeekOrigin::soBeginning) != position) {
        throw EReadError();
    }
    ReadBuffer(stream, bytes);
}

// Reads up to bytes.size() bytes at position; returns how many were read.
inline std::int64_t ReadAt(TStream& stream, std::int64_t position, std::span<std::uint8_t> bytes) {
    if (position < 0 || stream.Seek(position, TSeekOrigin::soBeginning) != position) {
        return 0;
    }
    return stream.Read(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}
