#pragma once

// What a helper thread of decoding is given: a way to start it and a way to
// read the archive.
//
// A thread that cannot start (the system has none left) throws
// std::system_error from the starter; whoever starts one then goes on without
// it. Tests hand in a starter of their own to see that.

#include <cstdint>
#include <functional>
#include <span>
#include <thread>

using TThreadStarter = std::function<std::thread(std::function<void()>)>;

// Starts a plain std::thread.
inline std::thread StartThread(std::function<void()> body) {
    return std::thread(std::move(body));
}

// Whether a second thread can run beside the decoder's at all. Counting the
// processors reads the system's files, so it is done once.
inline bool HasSecondProcessor() {
    static const bool more = std::thread::hardware_concurrency() > 1;
    return more;
}

// Reads up to the span's size at an offset of the archive without moving any
// position, from a helper thread; may throw.
using TReadAt = std::function<std::int64_t(std::span<std::uint8_t>, std::int64_t)>;
