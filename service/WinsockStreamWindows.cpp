#include "service/WinsockStream.h"

#include "service/HttpErrors.h"

#include <ws2tcpip.h>

#include <memory>

namespace {

// The longest single wait on a socket; the step function runs after each.
constexpr long WaitStepUs = 20'000;

// Winsock wants WSAStartup before any other call, once for the process; the
// matching WSACleanup runs at exit.
void EnsureWinsock() {
    struct TWinsock {
        int Result;
        TWinsock() {
            WSADATA data;
            Result = WSAStartup(MAKEWORD(2, 2), &data);
        }
        ~TWinsock() {
            if (Result == 0) {
                WSACleanup();
            }
        }
    };
    static const TWinsock winsock;
    if (winsock.Result != 0) {
        throw EHttpError(THttpFailure::Setup,
                         "Winsock cannot start: error " + std::to_string(winsock.Result));
    }
}

struct TAddressInfoDeleter {
    void operator()(addrinfo* info) const noexcept { freeaddrinfo(info); }
};

std::string ErrorText(const char* what, int error) {
    return std::string(what) + ": Winsock error " + std::to_string(error);
}

enum class TReadiness { Read, Write };

// Waits one step for the socket; true when it is ready (or has failed, which
// the next call on it reports).
bool WaitStep(SOCKET socket, TReadiness readiness) {
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(socket, &ready);
    FD_SET(socket, &failed);
    timeval step{0, WaitStepUs};
    const int result = select(0, readiness == TReadiness::Read ? &ready : nullptr,
                              readiness == TReadiness::Write ? &ready : nullptr, &failed, &step);
    return result != 0;
}

} // namespace

TSocketHandle::~TSocketHandle() {
    if (socket_ != INVALID_SOCKET) {
        closesocket(socket_);
    }
}

TSocketHandle& TSocketHandle::operator=(TSocketHandle&& other) noexcept {
    if (this != &other) {
        TSocketHandle old(release());
        socket_ = other.release();
    }
    return *this;
}

SOCKET TSocketHandle::release() noexcept {
    const SOCKET socket = socket_;
    socket_ = INVALID_SOCKET;
    return socket;
}

TWinsockStream::TWinsockStream(const std::string& host, std::uint16_t port,
                               std::chrono::milliseconds connectLimit, const TWaitStep& step) {
    EnsureWinsock();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    const int resolved = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (resolved != 0) {
        throw EHttpError(THttpFailure::Connect, "Couldn't resolve host name: " + host + " (error " +
                                                    std::to_string(resolved) + ")");
    }
    const std::unique_ptr<addrinfo, TAddressInfoDeleter> addresses(found);
    const auto deadline = std::chrono::steady_clock::now() + connectLimit;
    int error = 0;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        if (TryConnect(address->ai_addr, static_cast<int>(address->ai_addrlen), deadline, step,
                       error)) {
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw EHttpError(THttpFailure::ConnectTimeout,
                             "Timeout was reached: connecting to " + host + " port " +
                                 std::to_string(port) + " took longer than " +
                                 std::to_string(connectLimit.count()) + " ms");
        }
    }
    throw EHttpError(THttpFailure::Connect, "Couldn't connect to server: " + host + " port " +
                                                std::to_string(port) + ", Winsock error " +
                                                std::to_string(error));
}

bool TWinsockStream::TryConnect(const sockaddr* address, int length,
                                std::chrono::steady_clock::time_point deadline,
                                const TWaitStep& step, int& error) {
    TSocketHandle socket(::socket(address->sa_family, SOCK_STREAM, IPPROTO_TCP));
    if (socket.get() == INVALID_SOCKET) {
        error = WSAGetLastError();
        return false;
    }
    u_long nonBlocking = 1;
    if (ioctlsocket(socket.get(), FIONBIO, &nonBlocking) != 0) {
        error = WSAGetLastError();
        return false;
    }
    // Requests are small and answered at once: no Nagle delay on them.
    const BOOL noDelay = TRUE;
    setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
               sizeof noDelay);
    if (connect(socket.get(), address, length) != 0) {
        error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            return false;
        }
        while (!WaitStep(socket.get(), TReadiness::Write)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            step();
        }
        int result = 0;
        int size = sizeof result;
        if (getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&result),
                       &size) != 0 ||
            result != 0) {
            error = result != 0 ? result : WSAGetLastError();
            return false;
        }
    }
    socket_ = std::move(socket);
    return true;
}

void TWinsockStream::Send(std::string_view bytes, const TWaitStep& step) {
    while (!bytes.empty()) {
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
        const int sent = send(socket_.get(), bytes.data(), chunk, 0);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        const int error = WSAGetLastError();
        if (sent == 0 || error != WSAEWOULDBLOCK) {
            throw EHttpError(THttpFailure::Transfer,
                             ErrorText("Failed sending data to the peer", error));
        }
        while (!WaitStep(socket_.get(), TReadiness::Write)) {
            step();
        }
    }
}

std::size_t TWinsockStream::Receive(std::span<char> buffer, const TWaitStep& step) {
    for (;;) {
        const int got = recv(socket_.get(), buffer.data(),
                             static_cast<int>(std::min<std::size_t>(buffer.size(), 1 << 20)), 0);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            throw EHttpError(THttpFailure::Transfer,
                             ErrorText("Failure when receiving data from the peer", error));
        }
        while (!WaitStep(socket_.get(), TReadiness::Read)) {
            step();
        }
    }
}

bool TWinsockStream::Stale() const {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_.get(), &readable);
    timeval now{0, 0};
    return select(0, &readable, nullptr, nullptr, &now) != 0;
}
