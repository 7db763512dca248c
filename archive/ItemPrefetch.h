#pragma once

// The next item's data read and decoded on a second thread while the current
// item is written, so that decoding and writing overlap. Only what depends on
// the archive's bytes alone is done ahead: a deflated, unencrypted item read in
// one chunk and decoded whole by the fast decoder. The decoder takes a result
// only for exactly the bytes it would have read and decoded itself; for
// anything else it goes its usual way, events and all.

#include "archive/ItemDecoder.h"
#include "archive/WholeItemInflater.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <thread>

class TItemPrefetch {
public:
    // Reads up to the span's size at an offset of the archive without moving
    // any position, from the prefetch thread; may throw.
    using TReadAt = std::function<std::int64_t(std::span<std::uint8_t>, std::int64_t)>;

    explicit TItemPrefetch(TReadAt readAt);
    // Waits for the item in hand, if any.
    ~TItemPrefetch();
    // Reads nothing more from the archive (it is about to close); results
    // already decoded stay valid.
    void Stop();
    TItemPrefetch(const TItemPrefetch&) = delete;
    TItemPrefetch& operator=(const TItemPrefetch&) = delete;

    // Whether the build decodes whole items fast enough to make this pay.
    static bool Worthwhile();

    // Decodes the item whose local header is at localHeaderOffset next. The
    // results of items requested before the previous request are dropped.
    void Request(std::int64_t localHeaderOffset, const TItemDataInfo& item,
                 std::optional<std::int64_t> directoryStart,
                 std::optional<std::int64_t> freeMemory);

    // The decoded bytes of the item at localHeaderOffset, when they were
    // decoded from length bytes at dataStart into exactly expectedSize bytes.
    // Waits for an item still being decoded. Valid until the request after
    // the next one.
    std::optional<std::span<const std::uint8_t>> Take(std::int64_t localHeaderOffset,
                                                      std::int64_t dataStart, std::int64_t length,
                                                      std::int64_t expectedSize);

private:
    struct TJob {
        std::uint64_t Sequence = 0;
        std::int64_t LocalHeaderOffset = 0;
        TItemDataInfo Item;
        std::optional<std::int64_t> DirectoryStart;
        std::optional<std::int64_t> FreeMemory;
        bool Done = false;
        std::int64_t DataStart = 0;
        std::int64_t Length = 0;
        std::optional<std::span<const std::uint8_t>> Output;
    };
    struct TSlot {
        TScratchBuffer Input;
        TWholeItemInflater Inflater;
    };

    void Work();
    void Decode(TJob& job, TSlot& slot);

    TReadAt readAt_;
    TSlot slots_[2];
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<TJob> jobs_; // in request order; the worker takes the first not done
    std::uint64_t nextSequence_ = 0;
    bool stopping_ = false;
    std::thread worker_;
    bool joined_ = false;
};
