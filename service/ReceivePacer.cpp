#include "service/ReceivePacer.h"

#include <algorithm>
#include <thread>

void TReceivePacer::Took(std::size_t bytes, const std::function<void()>& step) {
    if (rate_ <= 0) {
        return;
    }
    if (received_ == 0) {
        // The clock starts with the first read: the wait for the answer's
        // head is none of the rate's.
        start_ = TClock::now();
    }
    received_ += static_cast<std::int64_t>(bytes);
    const auto due =
        start_ + std::chrono::duration_cast<TClock::duration>(std::chrono::duration<double>(
                     static_cast<double>(received_) / static_cast<double>(rate_)));
    for (auto now = TClock::now(); now < due; now = TClock::now()) {
        std::this_thread::sleep_for(
            std::min<TClock::duration>(due - now, std::chrono::milliseconds(20)));
        if (step) {
            step();
        }
    }
}
