/*
 * Turns byte counts into changes for the bar and size label; WorkBegin stores the maximum that
 * Work reads, so it must come before each body's pieces.
 */
#include "app/TransferProgress.h"

namespace {

// Counts are shown in thousands of bytes, truncated; the bar takes them as
// 32-bit values.
std::int32_t Thousands(std::int64_t bytes) {
    return static_cast<std::int32_t>(bytes / 1000);
}

} // namespace

TProgressChange TTransferProgress::WorkBegin(std::int64_t expectedLength) {
    maximum_ = Thousands(expectedLength);
    TProgressChange change{maximum_, 0, std::nullopt};
    if (expectedLength > 0) {
        change.SizeText = "Transfiriendo: " + std::to_string(maximum_);
    }
    return change;
}

TProgressChange TTransferProgress::Work(std::int64_t count) const {
    const std::int32_t n = Thousands(count);
    // With 1500000 expected, 1999 bytes give position 1 and "1 de 1500 KB."; an expected length
    // below 1000 truncates to 0 and leaves the bar alone.
    if (maximum_ > 0) {
        return {std::nullopt, n, std::to_string(n) + " de " + std::to_string(maximum_) + " KB."};
    }
    return {std::nullopt, std::nullopt, std::to_string(n) + " KB."};
}

TProgressChange TTransferProgress::WorkEnd() const {
    return {std::nullopt, 0, "..."};
}
