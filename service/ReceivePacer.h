#pragma once

// Holds a transfer to a rate by waiting after each read until the bytes
// received so far are no more than the rate allows for the time since the
// first one: what a client that reads from its own socket does to cap a
// download (the kernel's buffers then make the sender wait), as libcurl
// does for CURLOPT_MAX_RECV_SPEED_LARGE.

#include <chrono>
#include <cstdint>
#include <functional>

class TReceivePacer {
public:
    // bytesPerSecond 0: no limit, no wait.
    explicit TReceivePacer(std::int64_t bytesPerSecond) : rate_(bytesPerSecond) {}

    // bytes came; waits as the rate asks, calling step at least every 20 ms
    // (it may throw, to end the wait).
    void Took(std::size_t bytes, const std::function<void()>& step);

private:
    using TClock = std::chrono::steady_clock;
    std::int64_t rate_;
    std::int64_t received_ = 0;
    TClock::time_point start_{};
};
