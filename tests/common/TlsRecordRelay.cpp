/*
 * Passes TLS records between one client and the upstream server on a thread of its own. The
 * constructor opens the listener and starts Serve, which forwards whole records and, once the
 * client has sent application data, keeps the server's newest data record back. That delay lets
 * finish decide how the stream ends when an alert or the server's close arrives. The destructor
 * raises stopping_, the flag shared with the thread, and joins it.
 */
#include "tests/common/TlsRecordRelay.h"

#include <optional>
#include <string_view>

namespace testrelay {
namespace {

// Each wait is this short so that the loop soon looks at the other direction and at stopping_
// again.
constexpr int WaitStepMs = 5;
constexpr std::size_t RecordHeader = 5; // type, version (2), length (2)
constexpr unsigned char AlertRecord = 21;
constexpr unsigned char DataRecord = 23;

// Takes the first whole record off bytes, if one has come.
std::optional<std::string> TakeRecord(std::string& bytes) {
    if (bytes.size() < RecordHeader) {
        return std::nullopt;
    }
    // The length is big-endian and leaves out the header: bytes 0x01 0x2C mean 300, so the record
    // takes 305 bytes.
    const std::size_t size = RecordHeader + (static_cast<unsigned char>(bytes[3]) << 8 |
                                             static_cast<unsigned char>(bytes[4]));
    if (bytes.size() < size) {
        return std::nullopt;
    }
    std::string record = bytes.substr(0, size);
    bytes.erase(0, size);
    return record;
}

// Needs a non-empty record, which TakeRecord ensures by returning at least the five header bytes.
unsigned char Type(std::string_view record) {
    return static_cast<unsigned char>(record[0]);
}

// What came on socket, appended to bytes; false when the peer closed.
bool ReceiveInto(testsock::TNative socket, std::string& bytes) {
    char buffer[16 * 1024];
    const long got = testsock::Receive(socket, buffer, sizeof buffer);
    if (got <= 0) {
        return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
    return true;
}

} // namespace

TTlsRecordRelay::TTlsRecordRelay(std::uint16_t upstreamPort, TTlsEnd end, std::size_t cutAt)
    : upstream_(upstreamPort), end_(end), cutAt_(cutAt) {
    // Listening before the thread starts means port_ is set when Url is called, and an early
    // client waits in the backlog until Serve accepts it.
    listener_ = testsock::BindLoopback(port_);
    testsock::Listen(listener_, 4);
    thread_ = std::thread([this] { Serve(); });
}

TTlsRecordRelay::~TTlsRecordRelay() {
    stopping_ = true;
    // Serve uses the members, so they must outlive the thread.
    thread_.join();
}

std::string TTlsRecordRelay::Url() const {
    return "https://localhost:" + std::to_string(port_) + "/";
}

void TTlsRecordRelay::Serve() {
    testsock::TSocket client;
    while (!stopping_ && !client.Valid()) {
        if (testsock::WaitReadable(listener_.Get(), WaitStepMs)) {
            client = testsock::Accept(listener_);
        }
    }
    const testsock::TSocket server = testsock::Connect(upstream_);
    if (!client.Valid() || !server.Valid()) {
        return;
    }
    std::string fromClient;
    std::string fromServer;
    bool requestSent = false; // the client's first data record has gone on
    std::string held;         // the server's latest data record since then
    // Sends the held record whole or cut, then rest only for Whole, and shuts the client down.
    // cutAt_ counts from the record's start: 40 passes the 5 header bytes and 35 of the body, and
    // a value past the end passes it all.
    const auto finish = [&](std::string_view rest) {
        if (end_ == TTlsEnd::CutInRecord) {
            testsock::SendAll(client.Get(), std::string_view(held).substr(0, cutAt_));
        } else {
            testsock::SendAll(client.Get(), held);
        }
        if (end_ == TTlsEnd::Whole) {
            testsock::SendAll(client.Get(), rest);
        }
        testsock::ShutdownBoth(client.Get());
    };
    while (!stopping_) {
        if (testsock::WaitReadable(client.Get(), WaitStepMs)) {
            if (!ReceiveInto(client.Get(), fromClient)) {
                return;
            }
            std::string forward;
            // An incomplete record stays in fromClient until more bytes arrive.
            while (const std::optional<std::string> record = TakeRecord(fromClient)) {
                requestSent = requestSent || Type(*record) == DataRecord;
                forward += *record;
            }
            testsock::SendAll(server.Get(), forward);
        }
        if (testsock::WaitReadable(server.Get(), WaitStepMs)) {
            const bool open = ReceiveInto(server.Get(), fromServer);
            while (const std::optional<std::string> record = TakeRecord(fromServer)) {
                // Until then the server's records belong to the handshake and must go on at once,
                // or the client would never get to its request.
                if (!requestSent) {
                    testsock::SendAll(client.Get(), *record);
                } else if (Type(*record) == DataRecord) {
                    // A newer data record proves that the held one was not the last. With A, B and
                    // then an alert, A goes out when B arrives, and B waits for finish.
                    testsock::SendAll(client.Get(), held);
                    held = *record;
                } else if (Type(*record) == AlertRecord) {
                    finish(*record + fromServer);
                    return;
                } else {
                    // The held record came first, so it goes first to keep the server's order.
                    testsock::SendAll(client.Get(), held + *record);
                    held.clear();
                }
            }
            // Checked after the loop so that complete records already received are handled; what
            // is left in fromServer is at most part of a record.
            if (!open) {
                finish(fromServer);
                return;
            }
        }
    }
}

} // namespace testrelay
