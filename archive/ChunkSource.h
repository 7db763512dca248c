#pragma once

// Where the decoding loop gets an item's data from: one chunk at a time, read
// from the archive and decoded in the way that suits the item (copied,
// inflated by zlib, inflated whole by the fast decoder, or blocks of the
// component's own layout). A source only reads and decodes; the loop raises
// the progress events before each chunk, and checks and writes every decoded
// part (ItemDecoder.cpp), whatever the source.

#include "archive/PkwareDecryption.h"
#include "archive/Streams.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class IChunkSource {
public:
    // Takes a decoded part; false when the loop refuses it (more than the
    // declared size) or cannot write it, which ends the chunk.
    using TEmit = std::function<bool(std::span<const std::uint8_t>)>;

    virtual ~IChunkSource() = default;
    // Whether a chunk is still to come.
    virtual bool HasMore() const = 0;
    // Reads and decodes the next chunk and hands its bytes to emit, in order;
    // the compressed bytes it took, or nothing when the chunk could not be
    // read or decoded or a part was refused.
    virtual std::optional<std::int64_t> Next(const TEmit& emit) = 0;
};

// An item's compressed bytes, read in order from where they start; each read
// goes to its own offset, so another item decoded meanwhile (a run that a
// progress handler starts) does not move them. Deciphered when the item is
// encrypted.
class TItemBytes {
public:
    TItemBytes(TStream& archive, std::int64_t start) : archive_(archive), next_(start) {}

    void Decipher(const TPkwareDecryptor& keys) { keys_.emplace(keys); }

    // Fills into; false when the archive ends first.
    bool Read(std::span<std::uint8_t> into) {
        archive_.Seek(next_, TSeekOrigin::soBeginning);
        while (!into.empty()) {
            const std::int64_t got = archive_.Read(into.data(), std::ssize(into));
            if (got <= 0) {
                return false;
            }
            if (keys_) {
                keys_->Decrypt(into.first(static_cast<std::size_t>(got)));
            }
            next_ += got;
            into = into.subspan(static_cast<std::size_t>(got));
        }
        return true;
    }

private:
    TStream& archive_;
    std::int64_t next_;
    std::optional<TPkwareDecryptor> keys_;
};
