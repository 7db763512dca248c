#pragma once

// The sources of an item's chunks, one per way of decoding (ChunkSource.h).

#include "archive/BlockLayout.h"
#include "archive/ChunkSource.h"
#include "archive/ScratchBuffer.h"
#include "archive/WholeItemInflater.h"
#include "archive/ZlibInflater.h"

#include <cstdint>
#include <optional>
#include <span>

class TDecodeWorkspace;

// How the chunks of stored or deflated data are cut.
struct TChunkPlan {
    std::int64_t Budget = 0; // compressed bytes to read
    std::int64_t Ratio = 0;  // uncompressed size div compressed size
    std::optional<std::int64_t> FreeMemory;
};

// Stored or deflated data in chunks of up to a block, fewer bytes while free
// memory is short.
class TChunkedSource : public IChunkSource {
public:
    // input holds the largest chunk.
    TChunkedSource(TItemBytes& bytes, const TChunkPlan& plan, std::span<std::uint8_t> input)
        : bytes_(bytes), plan_(plan), input_(input) {}

    bool HasMore() const final { return consumed_ < plan_.Budget; }
    std::optional<std::int64_t> Next(const TEmit& emit) final;

protected:
    // Each chunk is read after the ones before it, so that input ends up
    // holding the whole data; input then has room for all of it.
    TChunkedSource(TItemBytes& bytes, const TChunkPlan& plan, std::span<std::uint8_t> input,
                   bool keepsChunks)
        : bytes_(bytes), plan_(plan), input_(input), keepsChunks_(keepsChunks) {}

    const TChunkPlan& Plan() const { return plan_; }
    std::span<const std::uint8_t> Input() const { return input_; }

private:
    virtual bool Decode(std::span<const std::uint8_t> chunk, const TEmit& emit) = 0;

    TItemBytes& bytes_;
    TChunkPlan plan_;
    std::span<std::uint8_t> input_;
    bool keepsChunks_ = false;
    std::int64_t consumed_ = 0;
};

// Stored data: each chunk as it was read.
class TStoredSource final : public TChunkedSource {
public:
    using TChunkedSource::TChunkedSource;

private:
    bool Decode(std::span<const std::uint8_t> chunk, const TEmit& emit) override;
};

// Deflated data through zlib, whose stream runs on from chunk to chunk.
class TInflateSource final : public TChunkedSource {
public:
    TInflateSource(TItemBytes& bytes, const TChunkPlan& plan, std::span<std::uint8_t> input,
                   TZlibInflater& inflater)
        : TChunkedSource(bytes, plan, input), inflater_(inflater) {}

private:
    bool Decode(std::span<const std::uint8_t> chunk, const TEmit& emit) override;

    TZlibInflater& inflater_;
};

// A deflated item read chunk by chunk and kept, then inflated in one call by
// the fast decoder after its last chunk; when that does not answer, zlib
// decodes the same bytes. Nothing is written before the last chunk.
class TWholeItemSource final : public TChunkedSource {
public:
    // input holds all of the item's data.
    TWholeItemSource(TItemBytes& bytes, const TChunkPlan& plan, std::span<std::uint8_t> input,
                     std::int64_t expectedSize, TWholeItemInflater& fast, TZlibInflater& inflater)
        : TChunkedSource(bytes, plan, input, true), expectedSize_(expectedSize), fast_(fast),
          inflater_(inflater) {}

    // Whether an item of this plan and decoded size is better decoded here
    // than by zlib: small enough to hold whole, and read in full chunks (free
    // memory is not short).
    static bool Suits(const TChunkPlan& plan, std::int64_t expectedSize);

private:
    bool Decode(std::span<const std::uint8_t> chunk, const TEmit& emit) override;

    std::int64_t expectedSize_;
    TWholeItemInflater& fast_;
    TZlibInflater& inflater_;
};

// The component's block layout, after its header: per block its length and
// its bytes, stored or a whole zlib stream. A block is read in pieces of at
// most a chunk (stored bytes handed on as they come, zlib blocks inflated as
// they come), so memory stays at a chunk and an output part whatever
// length a block declares, up to 4 GiB.
class TBlockSource final : public IChunkSource {
public:
    // whole: the decoded length of all blocks; limit: the bytes from the
    // data's start to the directory, which no block may pass; declared: the
    // item's decoded size, which no stored block may pass.
    TBlockSource(TItemBytes& bytes, const blocklayout::THeader& header, std::int64_t whole,
                 std::int64_t limit, std::int64_t declared, TDecodeWorkspace& workspace);

    bool HasMore() const override { return next_ <= header_.Count; }
    std::optional<std::int64_t> Next(const TEmit& emit) override;

private:
    bool Decode(std::int64_t length, std::int64_t expected, const TEmit& emit);
    // Reads the block's length bytes piece by piece, each handed to take.
    bool ReadPieces(std::int64_t length, const TEmit& take);

    TItemBytes& bytes_;
    blocklayout::THeader header_;
    std::int64_t whole_;
    std::int64_t limit_;
    std::int64_t declared_;
    TDecodeWorkspace& workspace_;
    std::uint64_t next_ = 1;                            // the block to read next, from 1
    std::int64_t consumed_ = blocklayout::HeaderLength; // from the data's start
    std::int64_t produced_ = 0;
};
