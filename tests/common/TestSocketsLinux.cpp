/*
 * Gives the tests IPv4 TCP sockets on loopback, each new descriptor owned by a TSocket. A server
 * goes through bind, Listen and Accept in that order; a client uses Connect or StartConnect.
 * Failed binding and listening throw, while a failed Accept or Connect returns an empty TSocket
 * for the caller to check. Functions that take a TNative only borrow it, so the owner still has to
 * close it.
 */
#include "tests/common/TestSockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsock {
namespace {

int Fd(TNative socket) {
    return static_cast<int>(socket);
}

sockaddr_in Loopback(std::uint16_t port, std::uint32_t host = FirstLoopback) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(host);
    address.sin_port = htons(port);
    return address;
}

// True also when poll reports an error or hang-up, so the next call on the socket has to tell them
// apart. A timeout and a failed poll both give false.
bool Wait(TNative socket, short events, int ms) {
    pollfd waiting{Fd(socket), events, 0};
    return poll(&waiting, 1, ms) > 0;
}

} // namespace

void TSocket::Close() noexcept {
    if (socket_ != NoSocket) {
        close(Fd(Release()));
    }
}

TSocket BindLoopbackAt(std::uint32_t host, std::uint16_t& port) {
    TSocket socket(static_cast<TNative>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)));
    sockaddr_in address = Loopback(port, host);
    socklen_t length = sizeof address;
    if (Fd(socket.Get()) < 0) {
        // Empties the wrapper first, so that no close is tried on a descriptor that was never
        // opened.
        socket.Release();
        throw std::runtime_error("cannot make a socket");
    }
    // With port 0 the kernel picks a free port, and getsockname writes it into address for the
    // caller.
    if (bind(Fd(socket.Get()), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(Fd(socket.Get()), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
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
    if (listen(Fd(socket.Get()), backlog) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
}

TSocket Accept(const TSocket& listener) {
    const int fd = accept4(Fd(listener.Get()), nullptr, nullptr, SOCK_CLOEXEC);
    return fd < 0 ? TSocket() : TSocket(static_cast<TNative>(fd));
}

// The connect normally returns while the handshake is still going on, so its result is not looked
// at; WaitWritable shows when the attempt has ended.
TSocket StartConnect(std::uint16_t port, std::uint32_t host) {
    TSocket socket(
        static_cast<TNative>(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)));
    const sockaddr_in address = Loopback(port, host);
    connect(Fd(socket.Get()), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return socket;
}

TSocket Connect(std::uint16_t port) {
    TSocket socket(static_cast<TNative>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)));
    const sockaddr_in address = Loopback(port);
    if (connect(Fd(socket.Get()), reinterpret_cast<const sockaddr*>(&address), sizeof address) !=
        0) {
        return TSocket();
    }
    return socket;
}

bool WaitReadable(TNative socket, int ms) {
    return Wait(socket, POLLIN, ms);
}

bool WaitWritable(TNative socket, int ms) {
    return Wait(socket, POLLOUT, ms);
}

long Receive(TNative socket, char* data, std::size_t size) {
    return recv(Fd(socket), data, size, 0);
}

// Peeking leaves the byte for the next Receive. Queued data hides a close behind it, and a reset
// counts as closed, while the three errno values tested mean only that nothing could be read now.
bool PeerClosed(TNative socket) {
    char probe;
    const ssize_t got = recv(Fd(socket), &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

bool SendAll(TNative socket, std::string_view data) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program.
        const ssize_t sent = send(Fd(socket), data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void ShutdownBoth(TNative socket) noexcept {
    shutdown(Fd(socket), SHUT_RDWR);
}

// Lingering for zero seconds makes the later close drop unsent data and send a reset instead of an
// orderly end.
void SetAbortiveClose(TNative socket) noexcept {
    const linger abortive{1, 0};
    setsockopt(Fd(socket), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
}

} // namespace testsock
