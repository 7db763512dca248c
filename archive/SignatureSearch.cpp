#include "archive/SignatureSearch.h"

#include "archive/StreamIO.h"

#include <algorithm>

namespace {
constexpr std::int64_t SignatureLen = 4;
} // namespace

TSignatureSearch::TSignatureSearch(TStream& stream, std::uint32_t signature, std::size_t windowSize)
    : stream_(stream), pattern_{static_cast<std::uint8_t>(signature),
                                static_cast<std::uint8_t>(signature >> 8),
                                static_cast<std::uint8_t>(signature >> 16),
                                static_cast<std::uint8_t>(signature >> 24)},
      windowSize_(windowSize) {}

bool TSignatureSearch::Load(std::int64_t position) {
    if (window_.empty()) {
        // A file smaller than a window needs a window of its size only. The
        // size is compared before it is narrowed: a 32-bit size_t keeps only
        // the low bits of a file of 4 GiB or more.
        const std::int64_t size = std::max<std::int64_t>(stream_.Size(), SignatureLen + 1);
        window_.resize(
            static_cast<std::size_t>(std::min(static_cast<std::int64_t>(windowSize_), size)));
    }
    windowStart_ = position;
    windowLength_ = ReadAt(stream_, position, window_);
    return windowLength_ > 0;
}

std::int64_t TSignatureSearch::Find(std::int64_t start) {
    start = std::max<std::int64_t>(start, 0);
    const bool answered =
        lastStart_ >= 0 && start >= lastStart_ && (lastHit_ < 0 || start <= lastHit_);
    if (!answered) {
        lastHit_ = Search(start);
        lastStart_ = start;
    }
    return lastHit_;
}

std::int64_t TSignatureSearch::Search(std::int64_t start) {
    const bool cached =
        windowLength_ > 0 && start >= windowStart_ && start < windowStart_ + windowLength_;
    if (!cached && !Load(start)) {
        return -1;
    }
    std::int64_t from = start - windowStart_;
    for (;;) {
        const auto end = window_.begin() + windowLength_;
        const auto hit = std::search(window_.begin() + from, end, pattern_.begin(), pattern_.end());
        if (hit != end) {
            return windowStart_ + (hit - window_.begin());
        }
        // The next window starts 4 bytes before this one's end; stop when that
        // would not move forward.
        const std::int64_t next = windowStart_ + windowLength_ - SignatureLen;
        if (next <= windowStart_) {
            return -1;
        }
        const std::int64_t carried = std::max<std::int64_t>(start, next);
        if (!Load(next)) {
            return -1;
        }
        from = carried - windowStart_;
    }
}
