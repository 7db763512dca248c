#pragma once

// A relay on 127.0.0.1 between the client and an HTTP server (the demo
// service) that lets a planned fault happen on a chosen connection: the
// connection closed or reset after some bytes of the response's body (with
// or without its length), the response stalled there, a request for a range
// passed on without its range
// fields (so the server answers with the whole file), or with its range
// moved one byte on (so the part does not continue where the client stopped).
// Connections beyond the plan, and those planned without a fault, pass
// through unchanged. One request per connection, as the demo service answers.
//
//     TFaultRelay relay(service.Port(), {{TFault::CloseAfter, 90 * size / 100}});
//     ... the client downloads relay.Url("sendara.zip") ...
//     EXPECT_EQ(relay.RequestHeads().size(), 2u);

#include "tests/common/TestSockets.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testrelay {

enum class TFault {
    None,
    CloseAfter,    // an orderly close after After body bytes
    ResetAfter,    // a reset after After body bytes
    StallAfter,    // nothing more after After body bytes, until the client goes
    WholeForRange, // "Range" and "If-Range" removed from the request
    ShiftedRange,  // "Range: bytes=N-" sent on as "Range: bytes=N+1-"
    // The response's Content-Length left out (its body then ends with the
    // connection), and an orderly close after After body bytes: a body cut
    // short that no framing shows to be short.
    UnframedCloseAfter,
};

struct TPlannedFault {
    TFault Fault = TFault::None;
    std::uint64_t After = 0; // body bytes, for the faults that cut
};

class TFaultRelay {
public:
    // plan[i] is for the i-th connection, counted from 0.
    TFaultRelay(std::uint16_t upstreamPort, std::vector<TPlannedFault> plan);
    ~TFaultRelay();
    TFaultRelay(const TFaultRelay&) = delete;
    TFaultRelay& operator=(const TFaultRelay&) = delete;

    std::uint16_t Port() const noexcept { return port_; }
    // "http://127.0.0.1:<port>/" followed by pathAndQuery.
    std::string Url(std::string_view pathAndQuery = {}) const;
    // Each request's head as the client sent it, in the order they came.
    std::vector<std::string> RequestHeads() const;
    // Every byte passed on to the client, heads included.
    std::uint64_t BytesToClient() const noexcept { return toClient_; }
    // How many of the client's connections the relay has ended.
    std::size_t ConnectionsEnded() const noexcept { return ended_; }

private:
    void AcceptLoop();
    void Serve(testsock::TSocket client, TPlannedFault fault);

    std::uint16_t upstream_;
    std::vector<TPlannedFault> plan_;
    std::uint16_t port_ = 0;
    testsock::TSocket listener_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> toClient_{0};
    std::atomic<std::size_t> ended_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
    std::vector<std::thread> connections_;
    std::thread acceptThread_;
};

// The value of a field in a request head as RequestHeads gives it ("Range",
// "If-Range"); empty when the head has no such field.
std::string RequestField(std::string_view head, std::string_view name);

} // namespace testrelay
