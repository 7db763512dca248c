/*
 * Makes loopback ports that behave badly on purpose: one that refuses connections and one that
 * leaves them unanswered. Both start from BoundSocket, which lets the system pick a free port.
 * RefusingLoopbackPort gives the port up at once, while TUnansweredListener keeps listening
 * without ever accepting and holds its filler connections open until it is destroyed.
 */
#include "support/LoopbackSockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in Loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A socket bound to a free loopback port; returns the port through port.
int BoundSocket(std::uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 asks the system for a free port; getsockname then tells which one it chose.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        throw std::runtime_error("cannot bind a loopback socket");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Starts a connection; true when it completed within a short wait.
bool ConnectCompletes(int fd, std::uint16_t port) {
    const sockaddr_in address = Loopback(port);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        return true;
    }
    // A non-blocking connect usually returns before it is done; the socket turns writable when it
    // completes, and 200 ms without that counts as unanswered.
    pollfd waiting{fd, POLLOUT, 0};
    return poll(&waiting, 1, 200) > 0;
}

} // namespace

std::uint16_t RefusingLoopbackPort() {
    std::uint16_t port = 0;
    close(BoundSocket(port)); // bound and released without listening
    return port;
}

TUnansweredListener::TUnansweredListener() {
    listenFd_ = BoundSocket(port_);
    if (listen(listenFd_, 0) != 0) {
        close(listenFd_);
        throw std::runtime_error("cannot listen on a loopback socket");
    }
    // Fill the accept queue until a connection request goes unanswered.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // Stored before the check, so the connection left pending is closed by CloseAll as well.
        fillers_.push_back(fd);
        if (!ConnectCompletes(fd, port_)) {
            return;
        }
    }
    // The destructor does not run when a constructor throws, so the sockets are closed here.
    CloseAll();
    throw std::runtime_error("the listener's accept queue does not fill");
}

TUnansweredListener::~TUnansweredListener() {
    CloseAll();
}

void TUnansweredListener::CloseAll() noexcept {
    for (const int fd : fillers_) {
        close(fd);
    }
    fillers_.clear();
    close(listenFd_);
}
