#include "tests/common/FaultRelay.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace testrelay {
namespace {

// The longest a single wait lasts before stopping_ is looked at again, so it bounds how long the
// destructor is held up by an idle connection.
constexpr int WaitStepMs = 20;

// Field names in HTTP are case-insensitive. The size test comes first because std::equal would
// otherwise read past a short text, and the casts keep std::tolower from getting a negative char,
// which is undefined.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// The request head as the fault has it go on to the server.
std::string Rewritten(const std::string& head, TFault fault) {
    if (fault != TFault::WholeForRange && fault != TFault::ShiftedRange) {
        return head;
    }
    std::string out;
    // Goes line by line, each with its CRLF, so a dropped line leaves no gap and the empty line
    // that ends the head is copied like the others.
    for (std::size_t at = 0; at < head.size();) {
        std::size_t end = head.find("\r\n", at);
        end = end == std::string::npos ? head.size() : end + 2;
        std::string line = head.substr(at, end - at);
        at = end;
        const bool range = StartsWithNoCase(line, "Range:");
        if (fault == TFault::WholeForRange && (range || StartsWithNoCase(line, "If-Range:"))) {
            continue;
        }
        if (fault == TFault::ShiftedRange && range) {
            const auto equals = line.find('=');
            std::uint64_t from = 0;
            // "bytes=100-" gives from = 100 and goes on as "bytes=101-". Parsing stops at the '-',
            // so the end of a closed range such as "bytes=100-199" is dropped too.
            std::from_chars(line.data() + equals + 1, line.data() + line.size(), from);
            line = "Range: bytes=" + std::to_string(from + 1) + "-\r\n";
        }
        out += line;
    }
    return out;
}

// The response head without its Content-Length field.
std::string WithoutLength(std::string_view head) {
    std::string out;
    for (std::size_t at = 0; at < head.size();) {
        std::size_t end = head.find("\r\n", at);
        end = end == std::string_view::npos ? head.size() : end + 2;
        const std::string_view line = head.substr(at, end - at);
        at = end;
        if (!StartsWithNoCase(line, "Content-Length:")) {
            out += line;
        }
    }
    return out;
}

} // namespace

std::string RequestField(std::string_view head, std::string_view name) {
    // Past the request line, one field a line.
    for (std::size_t at = head.find("\r\n"); at != std::string_view::npos;) {
        at += 2;
        const std::size_t end = head.find("\r\n", at);
        const std::string_view line = head.substr(at, end - at);
        // The ':' right after the name keeps "Range" from matching a longer field name that begins
        // with it. "If-Range" does not match either, since the comparison starts at the line's
        // first character.
        if (line.size() > name.size() && line[name.size()] == ':' && StartsWithNoCase(line, name)) {
            const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
            // A field with nothing but spaces gives the same empty string as an absent field.
            return value == std::string_view::npos ? std::string{}
                                                   : std::string(line.substr(value));
        }
        at = end;
    }
    return {};
}

TFaultRelay::TFaultRelay(std::uint16_t upstreamPort, std::vector<TPlannedFault> plan)
    : upstream_(upstreamPort), plan_(std::move(plan)) {
    listener_ = testsock::BindLoopback(port_);
    testsock::Listen(listener_, 16);
    // Started last: the loop uses listener_ at once, and port_ must be known before Url or Port is
    // called.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TFaultRelay::~TFaultRelay() {
    stopping_ = true;
    // The accept thread is joined first because it appends to connections_; walking that vector
    // while it still runs would be a data race.
    acceptThread_.join();
    for (std::thread& connection : connections_) {
        connection.join();
    }
}

std::string TFaultRelay::Url(std::string_view pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::string(pathAndQuery);
}

std::vector<std::string> TFaultRelay::RequestHeads() const {
    // Returns a copy made under the lock, as connection threads may append while the test looks at
    // it.
    const std::lock_guard lock(mutex_);
    return heads_;
}

void TFaultRelay::AcceptLoop() {
    std::size_t count = 0;
    while (!stopping_) {
        if (!testsock::WaitReadable(listener_.Get(), WaitStepMs)) {
            continue;
        }
        testsock::TSocket client = testsock::Accept(listener_);
        if (!client.Valid()) {
            continue;
        }
        // Only valid accepted sockets advance count, so a failed accept uses up no plan entry.
        // With a plan of one entry, connection 0 gets it and connection 1 gets the default,
        // TFault::None.
        const TPlannedFault fault = count < plan_.size() ? plan_[count] : TPlannedFault{};
        ++count;
        connections_.emplace_back([this, fault, c = std::move(client)]() mutable {
            Serve(std::move(c), fault);
            c.Close();
            // Counted last, so a test that sees the new value knows that Serve has returned and
            // added its bytes to toClient_.
            ++ended_;
        });
    }
}

void TFaultRelay::Serve(testsock::TSocket client, TPlannedFault fault) {
    // The request head, up to its empty line.
    std::string head;
    char buffer[32 * 1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (stopping_) {
            return;
        }
        if (!testsock::WaitReadable(client.Get(), WaitStepMs)) {
            continue;
        }
        const long got = testsock::Receive(client.Get(), buffer, sizeof buffer);
        if (got <= 0) {
            return;
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    {
        const std::lock_guard lock(mutex_);
        heads_.push_back(head);
    }
    testsock::TSocket server = testsock::Connect(upstream_);
    if (!server.Valid() || !testsock::SendAll(server.Get(), Rewritten(head, fault.Fault))) {
        return;
    }
    const bool cuts = fault.Fault == TFault::CloseAfter || fault.Fault == TFault::ResetAfter ||
                      fault.Fault == TFault::StallAfter ||
                      fault.Fault == TFault::UnframedCloseAfter;
    std::string responseHead; // until its end is seen
    std::string unframedHead;
    bool inBody = false;
    std::uint64_t body = 0;
    while (!stopping_) {
        if (!testsock::WaitReadable(server.Get(), WaitStepMs)) {
            continue;
        }
        const long got = testsock::Receive(server.Get(), buffer, sizeof buffer);
        if (got <= 0) {
            return; // the server is done: so is the client's connection
        }
        std::string_view bytes(buffer, static_cast<std::size_t>(got));
        std::string_view headPart;
        if (!inBody) {
            responseHead.append(bytes);
            const auto end = responseHead.find("\r\n\r\n");
            if (end == std::string::npos) {
                continue;
            }
            inBody = true;
            const std::size_t bodyInThis = responseHead.size() - (end + 4);
            headPart = std::string_view(responseHead).substr(0, end + 4);
            if (fault.Fault == TFault::UnframedCloseAfter) {
                unframedHead = WithoutLength(headPart);
                headPart = unframedHead;
            }
            bytes = bytes.substr(bytes.size() - bodyInThis);
        }
        std::size_t pass = bytes.size();
        bool cutNow = false;
        if (cuts && body + pass >= fault.After) {
            pass = static_cast<std::size_t>(fault.After - body);
            cutNow = true;
        }
        const std::string out = std::string(headPart) + std::string(bytes.substr(0, pass));
        if (!testsock::SendAll(client.Get(), out)) {
            return;
        }
        toClient_ += out.size();
        body += pass;
        if (!cutNow) {
            continue;
        }
        if (fault.Fault == TFault::ResetAfter) {
            testsock::SetAbortiveClose(client.Get());
        } else if (fault.Fault == TFault::StallAfter) {
            // Silent until the client gives up.
            while (!stopping_ && !testsock::PeerClosed(client.Get())) {
                testsock::WaitReadable(client.Get(), WaitStepMs);
            }
        }
        return;
    }
}

} // namespace testrelay
