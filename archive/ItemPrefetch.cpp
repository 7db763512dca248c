#include "archive/ItemPrefetch.h"

#include "archive/ChunkSizing.h"

#include <algorithm>
#include <array>

namespace {

// Two items of this size at most are held decoded besides the one in hand.
constexpr std::int64_t MaxPrefetchedSize = 4 * 1048576;
// Below this much compressed data an item decodes in less time than a second
// read of its local header and a hand-over between threads cost.
constexpr std::int64_t MinPrefetchedCompressed = 64 * 1024;

} // namespace

TItemPrefetch::TItemPrefetch(TReadAt readAt, const TThreadStarter& start)
    : readAt_(std::move(readAt)), worker_(start([this] { Work(); })) {}

TItemPrefetch::~TItemPrefetch() {
    Stop();
}

void TItemPrefetch::Stop() {
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

bool TItemPrefetch::Worthwhile() {
    return TWholeItemInflater::DecodesWhole() && HasSecondProcessor();
}

bool TItemPrefetch::Suits(const TItemDataInfo& item) {
    return item.Method == zipformat::MethodDeflated && !(item.Flags & zipformat::FlagEncrypted) &&
           item.CompressedSize >= MinPrefetchedCompressed &&
           item.CompressedSize <= chunks::BlockSize && item.UncompressedSize <= MaxPrefetchedSize;
}

void TItemPrefetch::Request(std::int64_t localHeaderOffset, const TItemDataInfo& item,
                            std::optional<std::int64_t> directoryStart,
                            std::optional<std::int64_t> freeMemory) {
    {
        const std::lock_guard guard(lock_);
        if (stopping_) {
            return;
        }
        // The same request again (an item tried again): the work stands.
        if (!jobs_.empty() && jobs_.back().LocalHeaderOffset == localHeaderOffset &&
            jobs_.back().Item.CompressedSize == item.CompressedSize &&
            jobs_.back().Item.UncompressedSize == item.UncompressedSize) {
            return;
        }
        // Work not started can no longer be taken; done work stays for the
        // last request only, whose item is the one about to be decoded.
        std::erase_if(jobs_, [this](const TJob& job) {
            return job.State == TState::Waiting ||
                   (job.State == TState::Done && job.Sequence + 1 < nextSequence_);
        });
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
    for (auto job = jobs_.begin(); job != jobs_.end(); ++job) {
        // Only the last two requests still own their slots: an older job's
        // slot may be taken by a newer one (two items at one offset).
        if (job->Sequence + 2 < nextSequence_ || job->LocalHeaderOffset != localHeaderOffset) {
            continue;
        }
        if (job->State == TState::Waiting) {
            // Decoding it here costs no more than waiting for the thread
            // to finish what it has in hand first.
            jobs_.erase(job);
            return std::nullopt;
        }
        changed_.wait(guard, [&job, this] { return job->State == TState::Done || stopping_; });
        if (job->State == TState::Done && job->Output && job->DataStart == dataStart &&
            job->Length == length && job->Item.UncompressedSize == expectedSize) {
            return job->Output;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::uint64_t TItemPrefetch::Decoded() const {
    const std::lock_guard guard(lock_);
    return decoded_;
}

void TItemPrefetch::Work() {
    std::unique_lock guard(lock_);
    for (;;) {
        auto next = jobs_.end();
        changed_.wait(guard, [&] {
            next = std::find_if(jobs_.begin(), jobs_.end(),
                                [](const TJob& job) { return job.State == TState::Waiting; });
            return stopping_ || next != jobs_.end();
        });
        if (stopping_) {
            return;
        }
        next->State = TState::Running;
        guard.unlock();
        const bool decoded = Decode(*next, slots_[next->Sequence % 2]);
        guard.lock();
        decoded_ += decoded ? 1 : 0;
        next->State = TState::Done;
        changed_.notify_all();
    }
}

bool TItemPrefetch::Decode(TJob& job, TSlot& slot) {
    try {
        std::array<std::uint8_t, zipformat::LocalHeaderLen> raw{};
        if (readAt_(raw, job.LocalHeaderOffset) != std::ssize(raw)) {
            return false;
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
        if (budget <= 0 || chunks::ChunkLength(budget, ratio, job.FreeMemory) != budget) {
            return false;
        }
        job.Length = budget;
        const std::span<std::uint8_t> input = slot.Input.Take(static_cast<std::size_t>(budget));
        if (readAt_(input, job.DataStart) != budget) {
            return false;
        }
        job.Output = slot.Inflater.Decode(input, job.Item.UncompressedSize);
        return true;
    } catch (...) {
        // The decoder reads the item itself and meets the failure there.
        job.Output.reset();
        return false;
    }
}
