#pragma once

// The next item's data read and decoded on a second thread while the current
// item is written, so that decoding and writing overlap. Only what depends on
// the archive's bytes alone is done ahead: a deflated, unencrypted item read in
// one chunk and decoded whole by the fast decoder, and large enough to pay for
// a second read of its local header and a hand-over between threads. The
// decoder takes a result only for exactly the bytes it would have read and
// decoded itself; for anything else it goes its usual way, events and all.
//
// Work whose result can no longer be taken is dropped before it starts, and
// the decoder never waits for anything but its own item: an item whose work
// has not started yet is decoded by the decoder itself.

#include "archive/HelperThread.h"
#include "archive/ItemDecoder.h"
#include "archive/WholeItemInflater.h"

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

class TItemPrefetch {
public:
    // Throws std::system_error when the thread cannot start.
    TItemPrefetch(TReadAt readAt, const TThreadStarter& start);
    // Waits for the item in hand, if any.
    ~TItemPrefetch();
    // Reads nothing more from the archive (it is about to close); results
    // already decoded stay valid.
    void Stop();
    TItemPrefetch(const TItemPrefetch&) = delete;
    TItemPrefetch& operator=(const TItemPrefetch&) = delete;

    // Whether the build decodes whole items fast enough to make this pay.
    static bool Worthwhile();
    // Whether an item is one that can be decoded ahead and is worth it.
    static bool Suits(const TItemDataInfo& item);

    // Decodes the item whose local header is at localHeaderOffset next.
    // Requests not started yet are dropped: the run has gone past them.
    void Request(std::int64_t localHeaderOffset, const TItemDataInfo& item,
                 std::optional<std::int64_t> directoryStart,
                 std::optional<std::int64_t> freeMemory);

    // The decoded bytes of the item at localHeaderOffset, when they were
    // decoded from length bytes at dataStart into exactly expectedSize bytes.
    // Waits only for this item's own work once it has started; work not
    // started yet is dropped. Valid until the request after the next one.
    std::optional<std::span<const std::uint8_t>> Take(std::int64_t localHeaderOffset,
                                                      std::int64_t dataStart, std::int64_t length,
                                                      std::int64_t expectedSize);

    // Items whose data the thread has read and decoded so far.
    std::uint64_t Decoded() const;

private:
    enum class TState { Waiting, Running, Done };
    struct TJob {
        std::uint64_t Sequence = 0;
        std::int64_t LocalHeaderOffset = 0;
        TItemDataInfo Item;
        std::optional<std::int64_t> DirectoryStart;
        std::optional<std::int64_t> FreeMemory;
        TState State = TState::Waiting;
        std::int64_t DataStart = 0;
        std::int64_t Length = 0;
        std::optional<std::span<const std::uint8_t>> Output;
    };
    struct TSlot {
        TScratchBuffer Input{TScratchBuffer::TPages::Ordinary};
        TWholeItemInflater Inflater{TScratchBuffer::TPages::Ordinary};
    };

    void Work();
    // Whether the data was read and decoded.
    bool Decode(TJob& job, TSlot& slot);

    TReadAt readAt_;
    TSlot slots_[2];
    mutable std::mutex lock_;
    std::condition_variable changed_;
    // In request order; the worker takes the first waiting one. A list: the
    // worker keeps a job while others are dropped around it.
    std::list<TJob> jobs_;
    std::uint64_t nextSequence_ = 0;
    std::uint64_t decoded_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};
