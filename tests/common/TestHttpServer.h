#pragma once

// A scriptable HTTP/1.1 server on 127.0.0.1 for tests, running in the test
// process. It records every request's raw bytes and answers each with a
// scripted reply: any status and header fields, a body framed by
// Content-Length, in chunks or until the connection closes, interim 1xx
// responses, a connection closed or reset part-way, or a stall that holds
// the reply back until the test releases it.
//
//     TTestHttpServer server;
//     server.Reply(TReply::Text("hello"));
//     client.Get(server.Url("ficha2.php?id=x"), sink);
//     EXPECT_EQ(server.Requests()[0].RequestLine, "GET /ficha2.php?id=x HTTP/1.1");

#include "tests/common/TestSockets.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testhttp {

using THeaderFields = std::vector<std::pair<std::string, std::string>>;

struct TRecordedRequest {
    std::string Raw;         // every byte up to and including the empty line
    std::string RequestLine; // without its line break
    THeaderFields Fields;    // name and value of each field, in the order sent
    int Connection = 0;      // number of the connection it came on, from 0

    // The field's value; names compare without regard to case.
    std::optional<std::string> Field(std::string_view name) const;
};

// How the body's end is shown.
enum class TFraming {
    ContentLength, // "Content-Length" (ContentLength or the body's size)
    Chunked,       // "Transfer-Encoding: chunked"
    UntilClose,    // no length: "Connection: close", then the server closes
};

// What the server does with the connection once the reply is sent (or once
// CutAfter body bytes are).
enum class TEnding { KeepOpen, Close, Reset };

struct TReply {
    int Status = 200;
    std::string Reason = "OK";
    THeaderFields Headers; // extra fields: Set-Cookie, Location, ...
    std::string Body;
    TFraming Framing = TFraming::ContentLength;
    // The announced length when it differs from the body's size.
    std::optional<std::uint64_t> ContentLength;
    std::size_t ChunkSize = 4096;
    // 1xx responses sent before this one.
    std::vector<int> Interim;
    // Send only this many body bytes (a chunked body then lacks its last
    // chunk), then end as Ending says; with KeepOpen the connection stays
    // open and silent until the client goes away.
    std::optional<std::size_t> CutAfter;
    TEnding Ending = TEnding::KeepOpen;
    // Hold the reply back until ReleaseStalled() or the client goes away.
    bool Stall = false;
    // Send nothing at all; just end the connection as Ending says.
    bool SendNothing = false;

    static TReply Text(std::string body, int status = 200);
    static TReply Redirect(int status, std::string location);
    static TReply Hangup(TEnding how);
};

class TTestHttpServer {
public:
    // Listens on 127.0.0.1 at a port of the system's choosing; every request
    // gets an empty 200 reply until a script is set.
    TTestHttpServer();
    ~TTestHttpServer();
    TTestHttpServer(const TTestHttpServer&) = delete;
    TTestHttpServer& operator=(const TTestHttpServer&) = delete;

    std::uint16_t Port() const noexcept { return port_; }
    // "http://127.0.0.1:<port>/" followed by pathAndQuery.
    std::string Url(std::string_view pathAndQuery = {}) const;

    // Every later request gets this reply.
    void Reply(TReply reply);
    // The later requests get these replies in turn; the last one repeats.
    void Replies(std::vector<TReply> replies);
    // The reply is made by the handler (called on a server thread).
    void OnRequest(std::function<TReply(const TRecordedRequest&)> handler);

    std::vector<TRecordedRequest> Requests() const;
    std::size_t RequestCount() const;
    // Waits until count requests have arrived; false when limit passes first.
    bool WaitForRequests(std::size_t count,
                         std::chrono::milliseconds limit = std::chrono::seconds(30)) const;
    // Lets every stalled reply, and every later one, go out.
    void ReleaseStalled();

private:
    struct TShared;
    void AcceptLoop();
    void Serve(testsock::TSocket socket, int connection);

    std::shared_ptr<TShared> shared_;
    std::uint16_t port_ = 0;
    testsock::TSocket listener_;
    std::thread acceptThread_;
};

} // namespace testhttp
