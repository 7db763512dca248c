/*
 * Reads and decodes an item's chunks on a second thread while the decoder uses the results. Begin
 * hands over a plan, Next returns the steps in order, End finishes the item and Stop ends the
 * thread for good. The shared state is guarded by lock_, and one condition variable serves the
 * waits of both sides. Parts are spans into reused buffers, not copies, so the worker is held back
 * until the decoder has released enough of them.
 */
#include "archive/ChunkDecodeAhead.h"

#include "archive/ChunkSizing.h"

TChunkDecodeAhead::TChunkDecodeAhead(TReadAt readAt, const TThreadStarter& start)
    : readAt_(std::move(readAt)), worker_(start([this] { Work(); })) {}

TChunkDecodeAhead::~TChunkDecodeAhead() {
    Stop();
}

bool TChunkDecodeAhead::Worthwhile() {
    return HasSecondProcessor();
}

void TChunkDecodeAhead::Stop() {
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
    }
    // The join happens outside the lock, which the worker needs in order to see stopping_. A
    // second Stop finds nothing to join.
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

bool TChunkDecodeAhead::Begin(const TPlan& plan, TZlibInflater& inflater) {
    {
        const std::lock_guard guard(lock_);
        if (stopping_) {
            return false;
        }
        plan_ = plan;
        inflater_ = &inflater;
        // Two output buffers in turn: the thread fills one while the decoder
        // writes the other.
        inflater_->SetAlternatingOutput(true);
        steps_.clear();
        error_ = nullptr;
        partsPublished_ = 0;
        partsReleased_ = 0;
        holdsPart_ = false;
        ending_ = false;
        // waiting_ is the order the worker picks up. busy_ is set here and not by the worker, so
        // an End that comes right after Begin still waits.
        waiting_ = true;
        busy_ = true;
    }
    changed_.notify_all();
    return true;
}

TChunkDecodeAhead::TStep TChunkDecodeAhead::Next() {
    std::unique_lock guard(lock_);
    // Asking for the next step gives back the part handed out before; its span must not be used
    // after this call.
    if (holdsPart_) {
        holdsPart_ = false;
        ++partsReleased_;
        changed_.notify_all();
    }
    changed_.wait(guard, [this] { return stopping_ || !steps_.empty(); });
    // Once the archive is closing, what was read before counts for nothing:
    // the decoder's own read meets the closed archive.
    if (stopping_) {
        return {};
    }
    const TStep step = steps_.front();
    steps_.pop_front();
    if (step.Kind == TStepKind::Thrown) {
        std::rethrow_exception(error_);
    }
    holdsPart_ = step.Kind == TStepKind::Part;
    return step;
}

void TChunkDecodeAhead::End() {
    std::unique_lock guard(lock_);
    ending_ = true;
    changed_.notify_all();
    // A stopped thread has ended: Stop joined it.
    changed_.wait(guard, [this] { return !busy_ || stopping_; });
    // Steps not fetched are dropped, since their spans point into buffers the next item reuses.
    steps_.clear();
    waiting_ = false;
    busy_ = false;
    if (inflater_ != nullptr) {
        inflater_->SetAlternatingOutput(false);
        inflater_ = nullptr;
    }
}

void TChunkDecodeAhead::Work() {
    std::unique_lock guard(lock_);
    for (;;) {
        changed_.wait(guard, [this] { return stopping_ || waiting_; });
        if (stopping_) {
            return;
        }
        waiting_ = false;
        // Decoding runs unlocked: Publish and WaitForRoom take lock_ themselves.
        guard.unlock();
        std::exception_ptr error;
        try {
            DecodeItem();
        } catch (...) {
            error = std::current_exception();
        }
        guard.lock();
        if (error) {
            // An exception here would end the process: the decoder's thread
            // meets it instead.
            error_ = error;
            steps_.push_back({TStepKind::Thrown, {}});
        }
        busy_ = false;
        changed_.notify_all();
    }
}

void TChunkDecodeAhead::DecodeItem() {
    std::int64_t consumed = 0;
    for (int k = 0; consumed < plan_.Budget; ++k) {
        const std::int64_t n =
            chunks::ChunkLength(plan_.Budget - consumed, plan_.Ratio, plan_.FreeMemory);
        if (!WaitForRoom()) {
            return;
        }
        // Chunks alternate between two buffers (0, 1, 0...), because stored data is published
        // straight from its input buffer.
        const std::span<std::uint8_t> input = inputs_[k % 2].Take(static_cast<std::size_t>(n));
        if (readAt_(input, plan_.DataStart + consumed) != n) {
            Publish({TStepKind::Unread, {}});
            return;
        }
        bool decoded = true;
        if (plan_.Deflated) {
            const auto capacity = static_cast<std::size_t>(chunks::OutputCapacity(plan_.Ratio, n));
            decoded = inflater_->Feed(input, capacity, [this](std::span<const std::uint8_t> part) {
                Publish({TStepKind::Part, part});
                return WaitForRoom();
            });
        } else {
            Publish({TStepKind::Part, input});
        }
        Publish({decoded ? TStepKind::ChunkEnd : TStepKind::ChunkFailed, {}});
        if (!decoded) {
            return;
        }
        consumed += n;
    }
}

// Lets the worker go on while at most one part is unreleased. With 1 published and 0 released, 0 +
// 1 >= 1 passes; with 2 published it waits for a release.
bool TChunkDecodeAhead::WaitForRoom() {
    std::unique_lock guard(lock_);
    changed_.wait(guard,
                  [this] { return stopping_ || ending_ || partsReleased_ + 1 >= partsPublished_; });
    return !stopping_ && !ending_;
}

void TChunkDecodeAhead::Publish(TStep step) {
    {
        const std::lock_guard guard(lock_);
        // Only parts occupy a buffer, so the other steps are not counted.
        if (step.Kind == TStepKind::Part) {
            ++partsPublished_;
        }
        steps_.push_back(step);
    }
    changed_.notify_all();
}
