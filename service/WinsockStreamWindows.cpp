#include "service/WinsockStreamWindows.h"

#include "service/HttpErrors.h"

#include <ws2tcpip.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

namespace {

// The longest single wait on a socket; the step function runs after each.
constexpr long WaitStepUs = 20'000;
// How long a connection attempt goes on alone before the host's next address
// is tried beside it (libcurl's happy eyeballs waits 200 ms).
constexpr auto NextAddressDelay = std::chrono::milliseconds(250);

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

std::mutex PinsMutex;
std::map<std::string, std::vector<std::string>> Pins;

// The name that getaddrinfo is asked for: a pinned address, or host itself.
std::vector<std::string> NamesFor(const std::string& host) {
    const std::lock_guard lock(PinsMutex);
    const auto pinned = Pins.find(host);
    return pinned != Pins.end() ? pinned->second : std::vector<std::string>{host};
}

std::string ErrorText(const char* what, int error) {
    return std::string(what) + ": Winsock error " + std::to_string(error);
}

enum class TReadiness { Read, Write };

// What one select over some sockets found.
struct TReadySockets {
    fd_set Ready;  // readable or writable, as asked
    fd_set Failed; // a failed connection attempt
    int Count = 0; // how many were found, or SOCKET_ERROR
};

// Waits up to one step for any of the sockets to be ready (or to have failed).
TReadySockets WaitForSockets(std::span<const SOCKET> sockets, TReadiness readiness) {
    TReadySockets found;
    FD_ZERO(&found.Ready);
    FD_ZERO(&found.Failed);
    for (const SOCKET socket : sockets) {
        FD_SET(socket, &found.Ready);
        FD_SET(socket, &found.Failed);
    }
    timeval step{0, WaitStepUs};
    found.Count =
        select(0, readiness == TReadiness::Read ? &found.Ready : nullptr,
               readiness == TReadiness::Write ? &found.Ready : nullptr, &found.Failed, &step);
    return found;
}

// Waits one step for the socket; true when it is ready (or has failed, which
// the next call on it reports).
bool WaitStep(SOCKET socket, TReadiness readiness) {
    return WaitForSockets({&socket, 1}, readiness).Count != 0;
}

struct TAddress {
    sockaddr_storage Storage;
    int Length;
};

// The addresses of host (or those pinned for it), in the resolver's order.
std::vector<TAddress> Resolve(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    std::vector<TAddress> addresses;
    for (const std::string& name : NamesFor(host)) {
        addrinfo* found = nullptr;
        const int resolved =
            getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found);
        if (resolved != 0) {
            throw EHttpError(THttpFailure::Connect, "Couldn't resolve host name: " + host +
                                                        " (error " + std::to_string(resolved) +
                                                        ")");
        }
        const std::unique_ptr<addrinfo, TAddressInfoDeleter> owned(found);
        for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
            TAddress copy{};
            std::memcpy(&copy.Storage, address->ai_addr, address->ai_addrlen);
            copy.Length = static_cast<int>(address->ai_addrlen);
            addresses.push_back(copy);
        }
    }
    return addresses;
}

// Starts a non-blocking connection to address. error is 0 when it
// connected at once, WSAEWOULDBLOCK while it goes on, and the failure
// otherwise, when the handle is empty.
TSocketHandle StartConnect(const TAddress& address, int& error) {
    TSocketHandle socket(::socket(address.Storage.ss_family, SOCK_STREAM, IPPROTO_TCP));
    if (socket.get() == INVALID_SOCKET) {
        error = WSAGetLastError();
        return socket;
    }
    u_long nonBlocking = 1;
    if (ioctlsocket(socket.get(), FIONBIO, &nonBlocking) != 0) {
        error = WSAGetLastError();
        return {};
    }
    // Requests are small and answered at once: no Nagle delay on them.
    const BOOL noDelay = TRUE;
    setsockopt(socket.get(), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay),
               sizeof noDelay);
    error = 0;
    if (connect(socket.get(), reinterpret_cast<const sockaddr*>(&address.Storage),
                address.Length) != 0) {
        error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            return {};
        }
    }
    return socket;
}

// 0 when the attempt has connected, its error when it failed, -1 while it
// goes on, as the last wait found it.
int ConnectResult(SOCKET attempt, TReadySockets& found) {
    const bool failed = FD_ISSET(attempt, &found.Failed);
    if (!failed && !FD_ISSET(attempt, &found.Ready)) {
        return -1;
    }
    int result = 0;
    int size = sizeof result;
    if (getsockopt(attempt, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&result), &size) != 0) {
        return WSAGetLastError();
    }
    if (result == 0 && failed) {
        return WSAECONNREFUSED;
    }
    return result;
}

// The attempts to connect to a host's addresses, raced as libcurl does: the
// next address is tried NextAddressDelay after the one before while that goes
// on (at once when it fails), and the first to connect wins.
class TConnectRace {
public:
    explicit TConnectRace(std::vector<TAddress> addresses) : addresses_(std::move(addresses)) {}

    // Starts the next address when it is due; the socket when one connected
    // at once. One that fails at once makes the address after it due.
    std::optional<TSocketHandle> StartDue() {
        for (;;) {
            const auto now = std::chrono::steady_clock::now();
            if (!NextDue(now)) {
                return std::nullopt;
            }
            TSocketHandle attempt = StartConnect(addresses_[next_++], error_);
            nextDue_ = now + NextAddressDelay;
            if (attempt.get() == INVALID_SOCKET) {
                nextDue_ = now;
                continue;
            }
            if (error_ == 0) {
                return attempt;
            }
            attempts_.push_back(std::move(attempt));
            return std::nullopt;
        }
    }

    // Every address was tried and every attempt failed.
    bool Lost() const noexcept { return attempts_.empty(); }
    // The Winsock error of the last failure.
    int Error() const noexcept { return error_; }

    // Waits one step for the attempts, calling step when nothing happened;
    // the socket of the first that connected (the others close with their
    // handles). A failed one is dropped and the next address is due.
    std::optional<TSocketHandle> Wait(const TWaitStep& step) {
        std::vector<SOCKET> pending;
        for (const TSocketHandle& attempt : attempts_) {
            pending.push_back(attempt.get());
        }
        TReadySockets found = WaitForSockets(pending, TReadiness::Write);
        if (found.Count == SOCKET_ERROR) {
            error_ = WSAGetLastError();
        }
        if (found.Count <= 0) {
            step();
            return std::nullopt;
        }
        for (auto attempt = attempts_.begin(); attempt != attempts_.end();) {
            const int result = ConnectResult(attempt->get(), found);
            if (result == 0) {
                return std::move(*attempt);
            }
            if (result > 0) {
                error_ = result;
                attempt = attempts_.erase(attempt);
                nextDue_ = std::chrono::steady_clock::now();
            } else {
                ++attempt;
            }
        }
        return std::nullopt;
    }

private:
    // At once at first and after a failure; select takes FD_SETSIZE sockets.
    bool NextDue(std::chrono::steady_clock::time_point now) const {
        return next_ < addresses_.size() && (attempts_.empty() || now >= nextDue_) &&
               attempts_.size() < FD_SETSIZE;
    }

    std::vector<TAddress> addresses_;
    std::size_t next_ = 0;                // the next address to try
    std::vector<TSocketHandle> attempts_; // started, not yet connected
    std::chrono::steady_clock::time_point nextDue_ = std::chrono::steady_clock::now();
    int error_ = 0;
};

} // namespace

void PinHostAddresses(const std::string& host, std::vector<std::string> addresses) {
    const std::lock_guard lock(PinsMutex);
    if (addresses.empty()) {
        Pins.erase(host);
    } else {
        Pins[host] = std::move(addresses);
    }
}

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
    TConnectRace race(Resolve(host, port));
    const auto deadline = std::chrono::steady_clock::now() + connectLimit;
    for (;;) {
        if (std::optional<TSocketHandle> connected = race.StartDue()) {
            socket_ = std::move(*connected);
            return;
        }
        if (race.Lost()) {
            throw EHttpError(THttpFailure::Connect, "Couldn't connect to server: " + host +
                                                        " port " + std::to_string(port) +
                                                        ", Winsock error " +
                                                        std::to_string(race.Error()));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw EHttpError(THttpFailure::ConnectTimeout,
                             "Timeout was reached: connecting to " + host + " port " +
                                 std::to_string(port) + " took longer than " +
                                 std::to_string(connectLimit.count()) + " ms");
        }
        if (std::optional<TSocketHandle> connected = race.Wait(step)) {
            socket_ = std::move(*connected);
            return;
        }
    }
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
