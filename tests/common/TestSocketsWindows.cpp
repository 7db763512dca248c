/*
 * Gives the tests the same loopback socket calls on Winsock. Sockets are made through NewSocket,
 * which starts Winsock first, so callers need no setup of their own. Setup failures throw, whereas
 * a failed Accept or Connect returns an empty TSocket. Waiting is built on select, and PeerClosed
 * relies on it to avoid blocking.
 */
#include "tests/common/TestSockets.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <stdexcept>

namespace testsock {
namespace {

SOCKET Sock(TNative socket) {
    return static_cast<SOCKET>(socket);
}

// WSAStartup once for the test program; Winsock keeps its own count, so
// this does not disturb the client's own start.
void EnsureWinsock() {
    // The static is initialised once even with several threads, and it keeps the result, so after
    // a failed start each later call throws too.
    static const int started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (started != 0) {
        throw std::runtime_error("Winsock cannot start");
    }
}

sockaddr_in Loopback(std::uint16_t port, std::uint32_t host = FirstLoopback) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(host);
    address.sin_port = htons(port);
    return address;
}

TSocket NewSocket() {
    EnsureWinsock();
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET) {
        throw std::runtime_error("cannot make a socket");
    }
    return TSocket(static_cast<TNative>(socket));
}

// Winsock reports a failed non-blocking connect in the exception set, not the write set. Watching
// failed as well ends the wait at once, so true means either ready or failed.
bool Wait(TNative socket, bool write, int ms) {
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(Sock(socket), &ready);
    FD_SET(Sock(socket), &failed);
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000.
    timeval limit{ms / 1000, (ms % 1000) * 1000};
    // Winsock ignores the first argument, so 0 will do.
    return select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &limit) > 0;
}

} // namespace

void TSocket::Close() noexcept {
    if (socket_ != NoSocket) {
        closesocket(Sock(Release()));
    }
}

TSocket BindLoopbackAt(std::uint32_t host, std::uint16_t& port) {
    TSocket socket = NewSocket();
    sockaddr_in address = Loopback(port, host);
    int length = sizeof address;
    // getsockname replaces the requested port in address with the bound one, which matters when
    // port came in as 0.
    if (bind(Sock(socket.Get()), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(Sock(socket.Get()), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot bind a socket to a loopback address");
    }
    port = ntohs(address.sin_port);
    return socket;
}

TSocket BindLoopback(std::uint16_t& port) {
    port = 0;
    return BindLoopbackAt(FirstLoopback, port);
}

void Listen(const TSocket& socket, int backlog) {
    if (listen(Sock(socket.Get()), backlog) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
}

TSocket Accept(const TSocket& listener) {
    const SOCKET socket = accept(Sock(listener.Get()), nullptr, nullptr);
    if (socket == INVALID_SOCKET) {
        return TSocket();
    }
    // A socket accepted from a non-blocking listener would inherit that mode.
    u_long blocking = 0;
    ioctlsocket(socket, FIONBIO, &blocking);
    return TSocket(static_cast<TNative>(socket));
}

TSocket StartConnect(std::uint16_t port, std::uint32_t host) {
    TSocket socket = NewSocket();
    u_long nonBlocking = 1;
    // Must come before connect, which would otherwise block until the connection is made or
    // refused.
    ioctlsocket(Sock(socket.Get()), FIONBIO, &nonBlocking);
    const sockaddr_in address = Loopback(port, host);
    connect(Sock(socket.Get()), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return socket;
}

TSocket Connect(std::uint16_t port) {
    TSocket socket = NewSocket();
    const sockaddr_in address = Loopback(port);
    if (connect(Sock(socket.Get()), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
        0) {
        // A refused connection is an ordinary outcome here, told by an empty TSocket; only a
        // failure to make the socket throws.
        return TSocket();
    }
    return socket;
}

bool WaitReadable(TNative socket, int ms) {
    return Wait(socket, false, ms);
}

bool WaitWritable(TNative socket, int ms) {
    return Wait(socket, true, ms);
}

long Receive(TNative socket, char* data, std::size_t size) {
    // recv takes an int length, so one call asks for at most 1 MiB; callers must expect fewer
    // bytes than size.
    return recv(Sock(socket), data, static_cast<int>(std::min<std::size_t>(size, 1 << 20)), 0);
}

// The peek below could block on a blocking socket, so a select with no waiting time goes first.
// Nothing to read means still open; a waiting byte makes recv return 1, also open; 0 or an error
// means closed.
bool PeerClosed(TNative socket) {
    if (!Wait(socket, false, 0)) {
        return false;
    }
    char probe;
    return recv(Sock(socket), &probe, 1, MSG_PEEK) <= 0;
}

// Sends in pieces of at most 1 MiB because send takes an int length: 2.5 MiB needs at least three
// calls. On false, part of data may already have gone out.
bool SendAll(TNative socket, std::string_view data) {
    while (!data.empty()) {
        const int sent = send(Sock(socket), data.data(),
                              static_cast<int>(std::min<std::size_t>(data.size(), 1 << 20)), 0);
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void ShutdownBoth(TNative socket) noexcept {
    shutdown(Sock(socket), SD_BOTH);
}

// With a linger time of zero, closesocket resets the connection, so the peer sees an error and not
// a normal end.
void SetAbortiveClose(TNative socket) noexcept {
    const linger abortive{1, 0};
    setsockopt(Sock(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abortive),
               sizeof abortive);
}

} // namespace testsock
