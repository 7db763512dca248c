#include "archive/ItemPrefetch.h"

#include "archive/ChunkSizing.h"

#include <array>

namespace {

// Two items of this size at most are held decoded besides the one in hand.
constexpr std::int64_t MaxPrefetchedSize = 4 * 1048576;

} // namespace

TItemPrefetch::TItemPrefetch(TReadAt readAt)
    : readAt_(std::move(readAt)), worker_([this] { Work(); }) {}

TItemPrefetch::~TItemPrefetch() {
    Stop();
}

void TItemPrefetch::Stop() {
    if (joined_) {
        return;
    }
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
    joined_ = true;
}

bool TItemPrefetch::Worthwhile() {
    // Asked for every item of a run that has no prefetch: counting the
    // processors reads the system's files, so it is done once.
    static const bool worthwhile =
        TWholeItemInflater::DecodesWhole() && std::thread::hardware_concurrency() > 1;
    return worthwhile;
}

void TItemPrefetch::Request(std::int64_t localHeaderOffset, const TItemDataInfo& item,
                            std::optional<std::int64_t> directoryStart,
                            std::optional<std::int64_t> freeMemory) {
    {
        const std::lock_guard guard(lock_);
        if (stopping_) {
            return;
        }
        // Two slots: the item being written and the one decoded ahead. A job
        // still running keeps its slot until it is done.
        while (jobs_.size() > 1 && jobs_.front().Done) {
            jobs_.pop_front();
        }
        TJob job;
        job.Sequence = nextSequence_++;
        job.LocalHeaderOffset = localHeaderOffset;
        job.Item = item;
        job.DirectoryStart = directoryStart;
        job.FreeMemory = freeMemory;
        jobs_.push_back(job);
    }
    changed_.notify_all();
}

std::optional<std::span<const std::uint8_t>> TItemPrefetch::Take(std::int64_t localHeaderOffset,
                                                                 std::int64_t dataStart,
                                                                 std::int64_t length,
                                                                 std::int64_t expectedSize) {
    std::unique_lock guard(lock_);
    for (TJob& job : jobs_) {
        // Only the last two requests still own their slots: an older job's
        // slot may be taken by a newer one (two items at one offset).
        if (job.Sequence + 2 < nextSequence_ || job.LocalHeaderOffset != localHeaderOffset) {
            continue;
        }
        changed_.wait(guard, [&job, this] { return job.Done || stopping_; });
        if (job.Done && job.Output && job.DataStart == dataStart && job.Length == length &&
            job.Item.UncompressedSize == expectedSize) {
            return job.Output;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

void TItemPrefetch::Work() {
    std::unique_lock guard(lock_);
    for (;;) {
        TJob* next = nullptr;
        changed_.wait(guard, [&] {
            next = nullptr;
            for (TJob& job : jobs_) {
                if (!job.Done) {
                    next = &job;
                    break;
                }
            }
            return stopping_ || next != nullptr;
        });
        if (stopping_) {
            return;
        }
        // A deque keeps its elements in place while others are added at its
        // end, and only done jobs are removed, so the job stays put meanwhile.
        guard.unlock();
        Decode(*next, slots_[next->Sequence % 2]);
        guard.lock();
        next->Done = true;
        changed_.notify_all();
    }
}

void TItemPrefetch::Decode(TJob& job, TSlot& slot) {
    try {
        std::array<std::uint8_t, zipformat::LocalHeaderLen> raw{};
        if (readAt_(raw, job.LocalHeaderOffset) != std::ssize(raw)) {
            return;
        }
        const zipformat::TLocalHeader local = zipformat::DecodeLocalHeader(raw);
        job.DataStart = job.LocalHeaderOffset + zipformat::LocalHeaderLen + local.NameLength +
                        local.ExtraLength;
        std::int64_t budget = job.Item.CompressedSize;
        if (job.DirectoryStart && job.DataStart + budget > *job.DirectoryStart) {
            budget = *job.DirectoryStart - job.DataStart;
        }
        const std::int64_t ratio =
            job.Item.CompressedSize > 0 ? job.Item.UncompressedSize / job.Item.CompressedSize : 0;
        // One chunk holds the whole item only when the chunk length is the budget.
        if (budget <= 0 || job.Item.UncompressedSize > MaxPrefetchedSize ||
            chunks::ChunkLength(budget, ratio, job.FreeMemory) != budget) {
            return;
        }
        job.Length = budget;
        const std::span<std::uint8_t> input = slot.Input.Take(static_cast<std::size_t>(budget));
        if (readAt_(input, job.DataStart) != budget) {
            return;
        }
        job.Output = slot.Inflater.Decode(input, job.Item.UncompressedSize);
    } catch (...) {
        // The decoder reads the item itself and meets the failure there.
        job.Output.reset();
    }
}
