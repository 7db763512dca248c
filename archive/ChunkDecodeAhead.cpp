#include "archive/ChunkDecodeAhead.h"

#include "archive/ChunkSizing.h"

TChunkDecodeAhead::TChunkDecodeAhead(TReadAt readAt)
    : ReadAt(std::move(readAt)), Worker([this] { Work(); }) {}

TChunkDecodeAhead::~TChunkDecodeAhead() {
    Stop();
}

bool TChunkDecodeAhead::Worthwhile() {
    static const bool worthwhile = std::thread::hardware_concurrency() > 1;
    return worthwhile;
}

void TChunkDecodeAhead::Stop() {
    {
        const std::lock_guard guard(Lock);
        Stopping = true;
    }
    Changed.notify_all();
    if (Worker.joinable()) {
        Worker.join();
    }
}

bool TChunkDecodeAhead::Begin(const TPlan& plan, TZlibInflater& inflater) {
    {
        const std::lock_guard guard(Lock);
        if (Stopping) {
            return false;
        }
        Plan = plan;
        Inflater = &inflater;
        // Two output buffers in turn: the thread fills one while the decoder
        // writes the other.
        Inflater->SetAlternatingOutput(true);
        Steps.clear();
        PartsPublished = 0;
        PartsReleased = 0;
        HoldsPart = false;
        Ending = false;
        Waiting = true;
        Busy = true;
    }
    Changed.notify_all();
    return true;
}

TChunkDecodeAhead::TStep TChunkDecodeAhead::Next() {
    std::unique_lock guard(Lock);
    if (HoldsPart) {
        HoldsPart = false;
        ++PartsReleased;
        Changed.notify_all();
    }
    Changed.wait(guard, [this] { return Stopping || !Steps.empty(); });
    // Once the archive is closing, what was read before counts for nothing:
    // the decoder's own read meets the closed archive.
    if (Stopping) {
        return {};
    }
    const TStep step = Steps.front();
    Steps.pop_front();
    HoldsPart = step.Kind == TStepKind::Part;
    return step;
}

void TChunkDecodeAhead::End() {
    std::unique_lock guard(Lock);
    Ending = true;
    Changed.notify_all();
    // A stopped thread has ended: Stop joined it.
    Changed.wait(guard, [this] { return !Busy || Stopping; });
    Steps.clear();
    Waiting = false;
    Busy = false;
    if (Inflater != nullptr) {
        Inflater->SetAlternatingOutput(false);
        Inflater = nullptr;
    }
}

void TChunkDecodeAhead::Work() {
    std::unique_lock guard(Lock);
    for (;;) {
        Changed.wait(guard, [this] { return Stopping || Waiting; });
        if (Stopping) {
            return;
        }
        Waiting = false;
        guard.unlock();
        DecodeItem();
        guard.lock();
        Busy = false;
        Changed.notify_all();
    }
}

void TChunkDecodeAhead::DecodeItem() {
    std::int64_t consumed = 0;
    for (int k = 0; consumed < Plan.Budget; ++k) {
        const std::int64_t n =
            chunks::ChunkLength(Plan.Budget - consumed, Plan.Ratio, Plan.FreeMemory);
        if (!WaitForRoom()) {
            return;
        }
        const std::span<std::uint8_t> input = Inputs[k % 2].Take(static_cast<std::size_t>(n));
        std::int64_t got = -1;
        try {
            got = ReadAt(input, Plan.DataStart + consumed);
        } catch (...) {
            // The decoder reads the chunk itself and meets the failure there.
        }
        if (got != n) {
            Publish({TStepKind::Unread, {}});
            return;
        }
        bool decoded = true;
        if (Plan.Deflated) {
            const auto capacity = static_cast<std::size_t>(chunks::OutputCapacity(Plan.Ratio, n));
            decoded = Inflater->Feed(input, capacity, [this](std::span<const std::uint8_t> part) {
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

bool TChunkDecodeAhead::WaitForRoom() {
    std::unique_lock guard(Lock);
    Changed.wait(guard,
                 [this] { return Stopping || Ending || PartsReleased + 1 >= PartsPublished; });
    return !Stopping && !Ending;
}

void TChunkDecodeAhead::Publish(TStep step) {
    {
        const std::lock_guard guard(Lock);
        if (step.Kind == TStepKind::Part) {
            ++PartsPublished;
        }
        Steps.push_back(step);
    }
    Changed.notify_all();
}
