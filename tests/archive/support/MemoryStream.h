/*
 * Keeps the stream's bytes in a string, with one position shared by reading, writing and seeking,
 * so written bytes can be read back only after a seek.
 */
#pragma once

// A TStream over a string, to look at decoded bytes without a file.

#include "archive/Streams.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace archivetest {

class TMemoryStream final : public TStream {
public:
    std::int64_t Read(void* buffer, std::int64_t count) override {
        // A read is cut at the end: with 10 bytes and position 8, a request for 5 returns 2.
        const std::int64_t n = std::clamp<std::int64_t>(Length() - Pos, 0, count);
        std::memcpy(buffer, Bytes.data() + Pos, static_cast<std::size_t>(n));
        Pos += n;
        return n;
    }
    std::int64_t Write(const void* buffer, std::int64_t count) override {
        const auto end = static_cast<std::size_t>(Pos + count);
        // Only a write past the end makes the string grow. Overwriting in the middle keeps what
        // follows, and a gap left by a seek is filled with zero bytes.
        if (Bytes.size() < end) {
            Bytes.resize(end);
        }
        std::memcpy(Bytes.data() + Pos, buffer, static_cast<std::size_t>(count));
        Pos += count;
        return count;
    }
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override {
        const std::int64_t base = origin == TSeekOrigin::soBeginning ? 0
                                  : origin == TSeekOrigin::soCurrent ? Pos
                                                                     : Length();
        Pos = base + offset;
        return Pos;
    }
    const std::string& Data() const { return Bytes; }

private:
    std::int64_t Length() const { return static_cast<std::int64_t>(Bytes.size()); }
    std::string Bytes;
    std::int64_t Pos = 0;
};

} // namespace archivetest
