#include "app/TransferProgress.h"

namespace {

// Counts are shown in thousands of bytes, truncated; the bar takes them as
// 32-bit values.
std::int32_t Thousands(std::int64_t bytes) {
    return static_cast<std::int32_t>(bytes / 1000);
}

// Digits are the same bytes in every code page.
TAnsiString Digits(std::int32_t n) {
    return TAnsiString(std::to_string(n));
}

} // namespace

TProgressChange TTransferProgress::WorkBegin(std::int64_t expectedLength) {
    maximum_ = Thousands(expectedLength);
    TProgressChange change{maximum_, 0, std::nullopt};
    if (expectedLength > 0) {
        change.SizeText = "Transfiriendo: "_ansi + Digits(maximum_);
    }
    return change;
}

TProgressChange TTransferProgress::Work(std::int64_t count) const {
    const std::int32_t n = Thousands(count);
    if (maximum_ > 0) {
        return {std::nullopt, n, Digits(n) + " de "_ansi + Digits(maximum_) + " KB."_ansi};
    }
    return {std::nullopt, std::nullopt, Digits(n) + " KB."_ansi};
}

TProgressChange TTransferProgress::WorkEnd() const {
    return {std::nullopt, 0, "..."_ansi};
}
