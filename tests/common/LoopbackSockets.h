#pragma once

// Loopback sockets that make a connection attempt fail in a chosen way.

#include "tests/common/TestSockets.h"

#include <cstdint>
#include <vector>

// A port on 127.0.0.1 where nothing listens: a connection is refused at once.
std::uint16_t RefusingLoopbackPort();

// A listener on 127.0.0.1 whose accept queue is full and never drained: the
// kernel drops further connection requests, so a connect to it never
// completes and only the client's own limit ends it.
class TUnansweredListener {
public:
    TUnansweredListener();
    // The same on another loopback address (testsock::SecondLoopback) at a
    // given port (0: the system's choice).
    TUnansweredListener(std::uint32_t address, std::uint16_t port);
    TUnansweredListener(const TUnansweredListener&) = delete;
    TUnansweredListener& operator=(const TUnansweredListener&) = delete;

    std::uint16_t Port() const noexcept { return port_; }

private:
    testsock::TSocket listener_;
    std::uint16_t port_ = 0;
    std::vector<testsock::TSocket> fillers_;
};

// A listener on 127.0.0.1 that never accepts and never sends: the kernel
// completes a connection to it, and the client then waits for an answer (the
// first bytes of a TLS handshake, say) that never comes.
class TSilentListener {
public:
    TSilentListener();
    TSilentListener(const TSilentListener&) = delete;
    TSilentListener& operator=(const TSilentListener&) = delete;

    std::uint16_t Port() const noexcept { return port_; }

private:
    testsock::TSocket listener_;
    std::uint16_t port_ = 0;
};
