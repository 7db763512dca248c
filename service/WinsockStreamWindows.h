#pragma once

// One TCP connection over Winsock for the HTTP client on Windows. Sockets are
// non-blocking; every wait runs in short steps and calls the caller's step
// function between them, so that an abort (an exception thrown from the
// step) ends the wait at once.

#include <winsock2.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Called between the steps of every wait; may throw to end the wait.
using TWaitStep = std::function<void()>;

// Fixed addresses (numeric, IPv4 or IPv6) for a host name, taken in their
// order instead of the name service's answer, as libcurl's CURLOPT_RESOLVE
// does; an empty list removes the pin. Lets a test give a name several
// loopback addresses.
void PinHostAddresses(const std::string& host, std::vector<std::string> addresses);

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
    // at once or not at all on a school's network) and connects to port
    // within connectLimit, as libcurl does for a host with several addresses:
    // the next address is tried 250 ms after the one before while that goes
    // on (at once when it fails), and the first to connect wins. Throws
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
    TSocketHandle socket_;
};
