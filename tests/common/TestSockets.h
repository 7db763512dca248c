#pragma once

// The few socket calls that the tests' servers and probes make, over BSD
// sockets on Linux and Winsock on Windows (TestSocketsLinux.cpp,
// TestSocketsWindows.cpp), all on the loopback interface.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace testsock {

// An int on Linux, a SOCKET on Windows.
using TNative = std::uintptr_t;
inline constexpr TNative NoSocket = ~TNative{0};

// Owns one socket; closes it once.
class TSocket {
public:
    TSocket() = default;
    explicit TSocket(TNative socket) noexcept : socket_(socket) {}
    ~TSocket() { Close(); }
    TSocket(TSocket&& other) noexcept : socket_(other.Release()) {}
    TSocket& operator=(TSocket&& other) noexcept {
        if (this != &other) {
            Close();
            socket_ = other.Release();
        }
        return *this;
    }
    TNative Get() const noexcept { return socket_; }
    bool Valid() const noexcept { return socket_ != NoSocket; }
    TNative Release() noexcept {
        const TNative socket = socket_;
        socket_ = NoSocket;
        return socket;
    }
    void Close() noexcept;

private:
    TNative socket_ = NoSocket;
};

// A TCP socket bound to 127.0.0.1 at a port of the system's choosing, which
// it returns through port. Throws std::runtime_error when that fails.
TSocket BindLoopback(std::uint16_t& port);

// The loopback network's first address and another one: a host name with
// two addresses is played by the same port on both.
inline constexpr std::uint32_t FirstLoopback = 0x7F000001;  // 127.0.0.1
inline constexpr std::uint32_t SecondLoopback = 0x7F000002; // 127.0.0.2
// A TCP socket bound to address (host order) at port, or at a port of the
// system's choosing when port is 0, returned through port. Throws
// std::runtime_error when that fails.
TSocket BindLoopbackAt(std::uint32_t address, std::uint16_t& port);
// Starts listening; throws std::runtime_error when that fails.
void Listen(const TSocket& socket, int backlog);
// Takes one waiting connection; an invalid socket when none could be taken.
TSocket Accept(const TSocket& listener);
// A non-blocking socket whose connection to 127.0.0.1:port (or to another
// loopback address) has been started.
TSocket StartConnect(std::uint16_t port, std::uint32_t address = FirstLoopback);
// A blocking connection to 127.0.0.1:port; an invalid socket when refused.
TSocket Connect(std::uint16_t port);

// Waits up to ms for the socket to become readable (or writable).
bool WaitReadable(TNative socket, int ms);
bool WaitWritable(TNative socket, int ms);
// Reads what has arrived (after WaitReadable); 0 when the peer closed,
// negative on an error.
long Receive(TNative socket, char* data, std::size_t size);
// True when the peer has closed or reset the connection, without taking any
// byte that has arrived.
bool PeerClosed(TNative socket);
// Sends every byte; false when the connection breaks.
bool SendAll(TNative socket, std::string_view data);
// Ends both directions, waking a thread blocked on the socket.
void ShutdownBoth(TNative socket) noexcept;
// Makes the coming close a reset (RST) instead of an orderly close.
void SetAbortiveClose(TNative socket) noexcept;

} // namespace testsock
