#pragma once

// One TCP connection over Winsock for the HTTP client on Windows. Sockets are
// non-blocking; every wait runs in short steps and calls the caller's step
// function between them, so the window keeps answering and an abort (an
// exception thrown from the step) ends the wait at once.

#include <winsock2.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// Called between the steps of every wait; may throw to end the wait.
using TWaitStep = std::function<void()>;

// Owns a SOCKET and closes it once.
class TSocketHandle {
public:
    TSocketHandle() = default;
    explicit TSocketHandle(SOCKET socket) noexcept : socket_(socket) {}
    ~TSocketHandle();
    TSocketHandle(TSocketHandle&& other) noexcept : socket_(other.release()) {}
    TSocketHandle& operator=(TSocketHandle&& other) noexcept;
    SOCKET get() const noexcept { return socket_; }
    SOCKET release() noexcept;

private:
    SOCKET socket_ = INVALID_SOCKET;
};

class TWinsockStream {
public:
    // Resolves host (without waiting in steps, as the name service answers
    // at once or not at all on a school's network) and connects to port,
    // trying each address in turn until connectLimit has passed. Throws
    // EHttpError(Connect) or EHttpError(ConnectTimeout).
    TWinsockStream(const std::string& host, std::uint16_t port,
                   std::chrono::milliseconds connectLimit, const TWaitStep& step);

    // Sends every byte; throws EHttpError(Transfer) when the connection breaks.
    void Send(std::string_view bytes, const TWaitStep& step);
    // Waits without limit for data and returns how many bytes came; 0 when the
    // peer closed. Throws EHttpError(Transfer) when the connection breaks.
    std::size_t Receive(std::span<char> buffer, const TWaitStep& step);
    // True when the peer has closed or sent something that nobody asked for,
    // so the connection cannot carry another request.
    bool Stale() const;

private:
    bool TryConnect(const sockaddr* address, int length,
                    std::chrono::steady_clock::time_point deadline, const TWaitStep& step,
                    int& error);

    TSocketHandle socket_;
};
