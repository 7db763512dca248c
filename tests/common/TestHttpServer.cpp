/*
 * Answers HTTP requests on loopback with scripted replies. One thread accepts connections and
 * starts a further thread for each, which runs Serve: read a head, record it, ask the handler for
 * a reply, send it, then go on or end the connection. The test's thread and the server's threads
 * meet in TShared, where Mutex guards the containers and the handler while the two flags are
 * atomic. Waits on sockets are short polls, so that a set flag is noticed without a wake-up.
 */
#include "tests/common/TestHttpServer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace testhttp {
namespace {

using testsock::SendAll;
using testsock::TNative;

// The longest single wait on a socket, and so roughly the delay before Stopping or Released is
// noticed.
constexpr int PollStepMs = 10;

bool EqualNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts are needed since tolower is undefined for negative values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Splits the request head into its request line and header fields.
TRecordedRequest ParseHead(std::string raw, int connection) {
    TRecordedRequest request;
    request.Connection = connection;
    std::string_view rest(raw);
    bool first = true;
    while (!rest.empty()) {
        // ReadHead hands over heads that end in an empty line, so a line break is found each time
        // until that line ends the loop.
        const auto eol = rest.find("\r\n");
        const std::string_view line = rest.substr(0, eol);
        rest.remove_prefix(std::min(rest.size(), eol + 2));
        if (line.empty()) {
            break;
        }
        if (first) {
            request.RequestLine = line;
            first = false;
            continue;
        }
        // Only the first colon splits: "Host: a:80" gives "Host" and "a:80". A line without one
        // becomes a name with an empty value.
        const auto colon = line.find(':');
        std::string_view value = colon == std::string_view::npos ? "" : line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
        request.Fields.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    // Moved last, as rest and the lines are views into raw.
    request.Raw = std::move(raw);
    return request;
}

std::string StatusLine(int status, std::string_view reason) {
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) + "\r\n";
}

// HTTP gives these statuses no body, so Head leaves out the framing field and WireBody sends
// nothing, even when the reply has a Body.
bool HasNoBody(int status) {
    return status / 100 == 1 || status == 204 || status == 304;
}

std::string Head(const TReply& reply) {
    std::string head = StatusLine(reply.Status, reply.Reason);
    for (const auto& [name, value] : reply.Headers) {
        head += name + ": " + value + "\r\n";
    }
    if (!HasNoBody(reply.Status)) {
        switch (reply.Framing) {
        case TFraming::ContentLength:
            // An announced length of 10 with a 5-byte body leaves the client waiting for 5 more
            // bytes.
            head += "Content-Length: " +
                    std::to_string(reply.ContentLength.value_or(reply.Body.size())) + "\r\n";
            break;
        case TFraming::Chunked:
            head += "Transfer-Encoding: chunked\r\n";
            break;
        case TFraming::UntilClose:
            head += "Connection: close\r\n";
            break;
        }
    }
    return head + "\r\n";
}

// The body as it goes on the wire, cut after CutAfter body bytes.
std::string WireBody(const TReply& reply) {
    if (HasNoBody(reply.Status)) {
        return {};
    }
    const std::string_view body(reply.Body);
    const std::size_t limit = std::min(reply.CutAfter.value_or(body.size()), body.size());
    if (reply.Framing != TFraming::Chunked) {
        return std::string(body.substr(0, limit));
    }
    std::string wire;
    // At least 1, as a step of 0 would never get through the body.
    const std::size_t step = std::max<std::size_t>(reply.ChunkSize, 1);
    for (std::size_t at = 0; at < body.size(); at += step) {
        const std::string_view chunk = body.substr(at, step);
        char size[32];
        std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
        wire += size;
        // With 10 body bytes, chunks of 4 and a cut after 6, the first chunk goes out whole; the
        // second announces 4 bytes and carries 2. A cut after 4 ends right behind the second size
        // line.
        if (at + chunk.size() > limit) {
            return wire.append(chunk.substr(0, limit - at)); // cut inside this chunk
        }
        wire.append(chunk).append("\r\n");
    }
    // A cut at the body's very end still leaves out the last chunk.
    return reply.CutAfter ? wire : wire + "0\r\n\r\n";
}

} // namespace

// The first field of that name counts when it was sent more than once. An absent field gives
// nullopt, a field without a value an empty string.
std::optional<std::string> TRecordedRequest::Field(std::string_view name) const {
    for (const auto& [fieldName, value] : Fields) {
        if (EqualNoCase(fieldName, name)) {
            return value;
        }
    }
    return std::nullopt;
}

TReply TReply::Text(std::string body, int status) {
    TReply reply;
    reply.Status = status;
    reply.Reason = status / 100 == 2 ? "OK" : "Scripted";
    reply.Body = std::move(body);
    return reply;
}

TReply TReply::Redirect(int status, std::string location) {
    // The body copies location before the next line moves it away.
    TReply reply = Text("<a href=\"" + location + "\">moved</a>", status);
    reply.Headers.emplace_back("Location", std::move(location));
    return reply;
}

TReply TReply::Hangup(TEnding how) {
    TReply reply;
    reply.SendNothing = true;
    // With nothing sent there is no reply to keep the connection open for, so KeepOpen becomes
    // Close.
    reply.Ending = how == TEnding::KeepOpen ? TEnding::Close : how;
    return reply;
}

// State shared by the test's thread, the accept thread and the connection threads. Mutex must be
// held for Requests, Handler, OpenSockets and, while the accept thread runs, Connections.
struct TTestHttpServer::TShared {
    mutable std::mutex Mutex;
    mutable std::condition_variable Arrived;
    std::vector<TRecordedRequest> Requests;
    std::function<TReply(const TRecordedRequest&)> Handler = [](const TRecordedRequest&) {
        return TReply{};
    };
    std::vector<TNative> OpenSockets;
    std::vector<std::thread> Connections;
    std::atomic<bool> Stopping{false};
    std::atomic<bool> Released{false};
};

TTestHttpServer::TTestHttpServer() : shared_(std::make_shared<TShared>()) {
    listener_ = testsock::BindLoopback(port_);
    testsock::Listen(listener_, 64);
    // Started last, when the port is known and listening; a client can connect as soon as the
    // constructor returns.
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

TTestHttpServer::~TTestHttpServer() {
    shared_->Stopping = true;
    {
        // Wakes connection threads blocked in send().
        std::lock_guard lock(shared_->Mutex);
        for (const TNative socket : shared_->OpenSockets) {
            testsock::ShutdownBoth(socket);
        }
    }
    // The accept thread is joined first because it may still add to Connections. The lock is
    // already released here: Serve takes it on its way out, and joining while holding it would
    // never end.
    acceptThread_.join();
    for (std::thread& connection : shared_->Connections) {
        connection.join();
    }
}

std::string TTestHttpServer::Url(std::string_view pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::string(pathAndQuery);
}

void TTestHttpServer::Reply(TReply reply) {
    OnRequest([reply = std::move(reply)](const TRecordedRequest&) { return reply; });
}

void TTestHttpServer::Replies(std::vector<TReply> replies) {
    if (replies.empty()) {
        throw std::invalid_argument("Replies needs at least one reply");
    }
    // Shared by pointer because Serve copies the handler for each request; a plain counter would
    // start from 0 in every copy. With two replies, the third request finds 2, capped to index 1,
    // the last reply.
    auto next = std::make_shared<std::size_t>(0);
    OnRequest([replies = std::move(replies), next](const TRecordedRequest&) {
        const std::size_t index = std::min(*next, replies.size() - 1);
        ++*next;
        return replies[index];
    });
}

// A request whose handler was already copied by Serve is still answered by the old one.
void TTestHttpServer::OnRequest(std::function<TReply(const TRecordedRequest&)> handler) {
    std::lock_guard lock(shared_->Mutex);
    shared_->Handler = std::move(handler);
}

std::vector<TRecordedRequest> TTestHttpServer::Requests() const {
    std::lock_guard lock(shared_->Mutex);
    return shared_->Requests;
}

std::size_t TTestHttpServer::RequestCount() const {
    std::lock_guard lock(shared_->Mutex);
    return shared_->Requests.size();
}

bool TTestHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(shared_->Mutex);
    // The condition is tested before any waiting, and counts requests since the server started,
    // not since this call.
    return shared_->Arrived.wait_for(lock, limit,
                                     [&] { return shared_->Requests.size() >= count; });
}

void TTestHttpServer::ReleaseStalled() {
    // Nothing needs waking, as stalled threads poll this flag. It is never cleared, so a later
    // Stall no longer holds.
    shared_->Released = true;
}

void TTestHttpServer::AcceptLoop() {
    int connection = 0;
    while (!shared_->Stopping) {
        if (!testsock::WaitReadable(listener_.Get(), PollStepMs)) {
            continue;
        }
        testsock::TSocket socket = testsock::Accept(listener_);
        if (!socket.Valid()) {
            continue;
        }
        std::lock_guard lock(shared_->Mutex);
        // The number is noted before the socket moves into the thread, so the destructor can shut
        // the connection down while Serve owns it.
        shared_->OpenSockets.push_back(socket.Get());
        shared_->Connections.emplace_back(
            [this, socket = std::move(socket), number = connection++]() mutable {
                Serve(std::move(socket), number);
            });
    }
}

namespace {

enum class TWait { Ready, PeerClosed, Stopping };

// Waits until data can be read, the peer closes or the server stops. With
// until given, waits instead for that flag, still noticing the peer's close.
TWait WaitReadable(TNative fd, const std::atomic<bool>& stopping, const std::atomic<bool>* until) {
    // Without until, arrived data ends the wait. With until, data is left unread and only the
    // flag, the peer's close or a stop ends it.
    while (!stopping) {
        if (until != nullptr && *until) {
            return TWait::Ready;
        }
        if (!testsock::WaitReadable(fd, PollStepMs)) {
            continue;
        }
        if (testsock::PeerClosed(fd)) {
            return TWait::PeerClosed;
        }
        if (until == nullptr) {
            return TWait::Ready;
        }
        // A further request while stalled stays queued for later.
        std::this_thread::sleep_for(std::chrono::milliseconds(PollStepMs));
    }
    return TWait::Stopping;
}

// Reads one request head (up to its empty line) into head; false when the
// connection ends first.
bool ReadHead(TNative fd, std::string& buffer, std::string& head,
              const std::atomic<bool>& stopping) {
    for (;;) {
        // The whole buffer is searched before reading, so an empty line split over two reads is
        // found, and a second request that came along with the first is served without waiting.
        // What follows the head stays in buffer for the next call.
        const auto end = buffer.find("\r\n\r\n");
        if (end != std::string::npos) {
            head = buffer.substr(0, end + 4);
            buffer.erase(0, end + 4);
            return true;
        }
        if (WaitReadable(fd, stopping, nullptr) != TWait::Ready) {
            return false;
        }
        char data[4096];
        const long got = testsock::Receive(fd, data, sizeof data);
        if (got <= 0) {
            return false;
        }
        buffer.append(data, static_cast<std::size_t>(got));
    }
}

enum class TAfterReply { NextRequest, End, HoldOpen };

// Sends the reply and tells what becomes of the connection.
TAfterReply SendReply(TNative fd, const TReply& reply) {
    if (reply.SendNothing) {
        if (reply.Ending == TEnding::Reset) {
            // This only marks the socket; the reset goes out when Serve closes it.
            testsock::SetAbortiveClose(fd);
        }
        return TAfterReply::End;
    }
    // Each interim response is a status line and an empty line, with the reason "Continue"
    // whatever its status.
    for (const int status : reply.Interim) {
        if (!SendAll(fd, StatusLine(status, "Continue") + "\r\n")) {
            return TAfterReply::End;
        }
    }
    if (!SendAll(fd, Head(reply)) || !SendAll(fd, WireBody(reply))) {
        return TAfterReply::End;
    }
    if (reply.Ending == TEnding::Reset) {
        testsock::SetAbortiveClose(fd);
        return TAfterReply::End;
    }
    // Checked before CutAfter: a cut reply holds the connection open only with KeepOpen and a
    // framing other than UntilClose.
    if (reply.Ending == TEnding::Close || reply.Framing == TFraming::UntilClose) {
        return TAfterReply::End;
    }
    return reply.CutAfter ? TAfterReply::HoldOpen : TAfterReply::NextRequest;
}

} // namespace

void TTestHttpServer::Serve(testsock::TSocket socket, int connection) {
    const TNative fd = socket.Get();
    std::string buffer;
    std::string head;
    while (ReadHead(fd, buffer, head, shared_->Stopping)) {
        TRecordedRequest request = ParseHead(head, connection);
        std::function<TReply(const TRecordedRequest&)> handler;
        {
            std::lock_guard lock(shared_->Mutex);
            // Recorded before the reply is made, so a client that has its answer also finds its
            // request in Requests(). The handler is copied under the lock but called without it,
            // so it may take its time or call the server's own methods.
            shared_->Requests.push_back(request);
            handler = shared_->Handler;
        }
        shared_->Arrived.notify_all();
        const TReply reply = handler(request);
        if (reply.Stall &&
            WaitReadable(fd, shared_->Stopping, &shared_->Released) != TWait::Ready) {
            break;
        }
        const TAfterReply after = SendReply(fd, reply);
        if (after == TAfterReply::HoldOpen) {
            // A flag that is never set makes the wait last until the client goes away or the
            // server stops, whatever else the client sends.
            static const std::atomic<bool> never{false};
            WaitReadable(fd, shared_->Stopping, &never);
        }
        if (after != TAfterReply::NextRequest) {
            break;
        }
    }
    std::lock_guard lock(shared_->Mutex);
    // Taken off the list and closed under one lock. Otherwise the destructor could shut down a
    // socket number that the system has meanwhile given to something else.
    std::erase(shared_->OpenSockets, fd);
    socket.Close();
}

} // namespace testhttp
