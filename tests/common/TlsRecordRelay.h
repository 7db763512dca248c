#pragma once

// A relay on 127.0.0.1 between a TLS client and a TLS server that reads the
// record layer of both directions and ends the server's stream in a chosen
// way once the server has answered: whole, without its close_notify alert (a
// close at a record boundary), or cut some bytes into the last data record
// (a close in the middle of a record). It cannot decrypt: it sees record
// types and lengths only, so the server must speak TLS 1.2, where an alert
// is a record of its own type (TLS 1.3 hides it among the data records).
// One connection, the client's.
//
//     TTlsRecordRelay relay(server.Port(), TTlsEnd::CutInRecord, 40);
//     ... the client asks for relay.Url() ...

#include "tests/common/TestSockets.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace testrelay {

enum class TTlsEnd {
    Whole,         // every record, the close_notify alert included
    NoCloseNotify, // every data record, then the connection closed
    CutInRecord,   // the last data record's first CutAt bytes, then closed
};

class TTlsRecordRelay {
public:
    TTlsRecordRelay(std::uint16_t upstreamPort, TTlsEnd end, std::size_t cutAt = 0);
    ~TTlsRecordRelay();
    TTlsRecordRelay(const TTlsRecordRelay&) = delete;
    TTlsRecordRelay& operator=(const TTlsRecordRelay&) = delete;

    // "https://localhost:<port>/", the name the test certificates carry.
    std::string Url() const;

private:
    void Serve();

    std::uint16_t upstream_;
    TTlsEnd end_;
    std::size_t cutAt_;
    std::uint16_t port_ = 0;
    testsock::TSocket listener_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

} // namespace testrelay
