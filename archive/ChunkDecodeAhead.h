#pragma once

// The chunks of an item that spans several are read, and inflated when the
// item is deflated, on a second thread while the decoder writes the part
// before. The thread makes the reads and the zlib calls the decoder would
// make itself, with the same chunk lengths and output buffer sizes, so the
// parts, the failures and where they happen stay the same. The decoder still
// raises the progress event before each chunk and checks and writes every
// part; it only no longer waits for the inflate.
//
//   ahead.Begin(plan, inflater);
//   for each chunk: ReportProgress, then Next() until the chunk's end;
//   ahead.End(); // also when the item stops early
//
// What the thread throws (out of memory, a failed read) is thrown again by
// Next on the decoder's thread, as the same failure would have been there.

#include "archive/HelperThread.h"
#include "archive/ScratchBuffer.h"
#include "archive/ZlibInflater.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

class TChunkDecodeAhead {
public:
    // The item's data as the decoder reads it.
    struct TPlan {
        std::int64_t DataStart = 0;
        std::int64_t Budget = 0; // compressed bytes, cut at the directory
        bool Deflated = false;   // else stored
        std::int64_t Ratio = 0;  // sizes the chunks and output buffers
        std::optional<std::int64_t> FreeMemory;
    };

    enum class TStepKind {
        Part,        // decoded bytes, in the order the decoder writes them
        ChunkEnd,    // the chunk is decoded
        ChunkFailed, // zlib refused the chunk
        Unread,      // the chunk could not be read here: the decoder reads it itself
        Thrown,      // the thread met an exception, which Next throws
    };
    struct TStep {
        TStepKind Kind = TStepKind::Unread;
        std::span<const std::uint8_t> Bytes; // of a part
    };

    // Throws std::system_error when the thread cannot start.
    TChunkDecodeAhead(TReadAt readAt, const TThreadStarter& start);
    // Stops the thread.
    ~TChunkDecodeAhead();
    TChunkDecodeAhead(const TChunkDecodeAhead&) = delete;
    TChunkDecodeAhead& operator=(const TChunkDecodeAhead&) = delete;

    // Whether a second thread can overlap with the writes at all.
    static bool Worthwhile();

    // Reads nothing more from the archive (it is about to close): Next then
    // answers Unread.
    void Stop();

    // Starts on an item; false when stopped. inflater is reset for the item
    // and belongs to the thread until End.
    bool Begin(const TPlan& plan, TZlibInflater& inflater);
    // The item's next step, waiting for it. A part's bytes stay valid until
    // the next call. Throws what the thread met.
    TStep Next();
    // Ends the item, whether all of it was taken or not, once the thread has
    // let go of the inflater and the archive.
    void End();

private:
    void Work();
    void DecodeItem();
    // Waits until at most one part is still in the decoder's hands, so the
    // buffer of the one before may be written again; false when the item has
    // ended meanwhile.
    bool WaitForRoom();
    void Publish(TStep step);

    TReadAt readAt_;
    TScratchBuffer inputs_[2] = {TScratchBuffer(TScratchBuffer::TPages::Ordinary),
                                 TScratchBuffer(TScratchBuffer::TPages::Ordinary)};
    TPlan plan_;
    TZlibInflater* inflater_ = nullptr;

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<TStep> steps_;
    std::exception_ptr error_; // of a Thrown step
    std::uint64_t partsPublished_ = 0;
    std::uint64_t partsReleased_ = 0;
    bool holdsPart_ = false; // the decoder holds the last part Next gave
    bool waiting_ = false;   // an item waits for the thread
    bool busy_ = false;      // an item is begun and not ended by the thread
    bool ending_ = false;    // the decoder ends the item
    bool stopping_ = false;
    std::thread worker_;
};
