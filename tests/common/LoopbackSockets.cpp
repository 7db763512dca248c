/*
 * Builds ports that refuse or never answer, by binding without listening or by listening without
 * accepting.
 */
#include "tests/common/LoopbackSockets.h"

#include <stdexcept>

std::uint16_t RefusingLoopbackPort() {
    std::uint16_t port = 0;
    testsock::BindLoopback(port); // bound and released without listening
    return port;
}

TUnansweredListener::TUnansweredListener() : TUnansweredListener(testsock::FirstLoopback, 0) {}

TUnansweredListener::TUnansweredListener(std::uint32_t address, std::uint16_t port) : port_(port) {
    listener_ = testsock::BindLoopbackAt(address, port_);
    testsock::Listen(listener_, 0);
    // Fill the accept queue until a connection request goes unanswered.
    for (int attempt = 0; attempt < 16; ++attempt) {
        fillers_.push_back(testsock::StartConnect(port_, address));
        // A connect still not writable after 200 ms is taken as unanswered, so the queue is full.
        // The fillers stay in fillers_ for the object's life, since closing them could free places
        // in the queue.
        if (!testsock::WaitWritable(fillers_.back().Get(), 200)) {
            return;
        }
    }
    throw std::runtime_error("the listener's accept queue does not fill");
}

TSilentListener::TSilentListener() {
    listener_ = testsock::BindLoopback(port_);
    testsock::Listen(listener_, 8);
}
