#pragma once

#include "platform/FileHandle.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace demo {

// A socket descriptor that closes itself.
class TSocket {
public:
    TSocket() = default;
    explicit TSocket(int fd) : file_(fd) {}
    int Fd() const { return static_cast<int>(file_.NativeHandle()); }

private:
    platform::TFileHandle file_;
};

struct THttpRequest {
    std::string Method;
    std::string Path;  // as sent, without the query
    std::string Query; // after the first "?", not decoded
    // Header fields as sent: name and value (blanks around it removed).
    std::vector<std::pair<std::string, std::string>> Fields;

    // The first field of that name (compared without case); empty when none.
    std::string Field(std::string_view name) const;
};

// Writes one response on the connection; returns false once the peer is gone.
class TResponseWriter {
public:
    explicit TResponseWriter(int fd) : fd_(fd) {}
    // extraFields: further "Name: value\r\n" lines, written before the
    // service's own "Cache-Control" and "Connection".
    bool Head(int status, std::string_view contentType, std::uint64_t contentLength,
              std::string_view extraFields = {});
    bool Body(std::string_view bytes);

private:
    int fd_;
};

using THttpHandler = std::function<void(const THttpRequest&, TResponseWriter&)>;

// An HTTP/1.1 server on 127.0.0.1 only: one thread per connection, one request
// per connection ("Connection: close"), GET only.
class TLoopbackServer {
public:
    // Port 0 takes a free port; Port() tells which.
    explicit TLoopbackServer(std::uint16_t port);
    ~TLoopbackServer();
    TLoopbackServer(const TLoopbackServer&) = delete;
    TLoopbackServer& operator=(const TLoopbackServer&) = delete;

    std::uint16_t Port() const { return port_; }
    // Accepts connections until the process ends.
    [[noreturn]] void Run(const THttpHandler& handler);

private:
    struct TConnection {
        std::atomic<bool> Done{false};
        std::thread Thread;
    };
    void ForgetFinished();

    TSocket listener_;
    std::uint16_t port_ = 0;
    std::list<std::unique_ptr<TConnection>> connections_;
};

} // namespace demo
