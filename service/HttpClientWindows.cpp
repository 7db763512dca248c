// The HTTP client's transport on Windows: our own HTTP/1.1 over non-blocking
// Winsock sockets, with Schannel for https://. Windows' own HTTP stacks do not
// send the client's exact header fields (WinHTTP writes "User-Agent" before
// "Host" and adds "Connection: Keep-Alive"), so the bytes are written here.

#include "service/HttpClientTransport.h"

#include "service/HttpResponseParser.h"
#include "service/SchannelSession.h"
#include "service/WinsockStream.h"

#include <array>
#include <optional>
#include <string>

namespace {

// How often the window's events are processed while data keeps arriving;
// while nothing arrives the socket waits end every 20 ms.
constexpr auto PumpSpacing = std::chrono::milliseconds(10);

} // namespace

// One open connection: the socket, and the TLS session on it for https.
class TConnection {
public:
    TConnection(const THttpUrl& url, std::chrono::milliseconds connectLimit, const TWaitStep& step)
        : secure_(url.Secure), host_(url.Host), port_(url.Port),
          stream_(url.Host, url.Port, connectLimit, step) {
        if (secure_) {
            tls_.emplace(stream_, url.Host, step);
        }
    }

    bool Serves(const THttpUrl& url) const {
        return url.Secure == secure_ && url.Host == host_ && url.Port == port_;
    }
    bool Stale() const { return stream_.Stale(); }

    void Send(std::string_view bytes, const TWaitStep& step) {
        if (tls_) {
            tls_->Send(bytes, step);
        } else {
            stream_.Send(bytes, step);
        }
    }
    std::size_t Receive(std::span<char> buffer, const TWaitStep& step) {
        return tls_ ? tls_->Receive(buffer, step) : stream_.Receive(buffer, step);
    }

private:
    bool secure_;
    std::string host_;
    std::uint16_t port_;
    TWinsockStream stream_;
    std::optional<TSchannelSession> tls_; // after stream_: destroyed before it
};

struct THttpClient::TTransport::TState {
    std::chrono::milliseconds ConnectLimit;
    // Kept open for the next request to the same scheme, host and port.
    std::optional<TConnection> Connection;
    std::array<char, THttpClient::MaxPiece> Buffer{};
    std::chrono::steady_clock::time_point LastPump;
    // When the connection was ready or a byte last came; empty while
    // connecting, which has its own limit.
    std::optional<std::chrono::steady_clock::time_point> LastData;
};

THttpClient::TTransport::TTransport(THttpClient& client, std::chrono::milliseconds connectLimit)
    : client_(client), state_(std::make_unique<TState>()) {
    state_->ConnectLimit = connectLimit;
}

THttpClient::TTransport::~TTransport() = default;

void THttpClient::TTransport::Exchange(const THttpUrl& url,
                                       const std::vector<std::string>& fieldLines,
                                       THttpResponse& response) {
    TState& s = *state_;
    s.LastPump = std::chrono::steady_clock::now();
    s.LastData.reset();
    const TWaitStep step = [this] {
        client_.PumpNow();
        const auto now = std::chrono::steady_clock::now();
        state_->LastPump = now;
        if (state_->LastData && now - *state_->LastData >= client_.StallLimit) {
            throw EHttpError(THttpFailure::Transfer,
                             "no data came for " + std::to_string(client_.StallLimit.count()) +
                                 " ms");
        }
    };
    const std::string head = RequestHead(url, fieldLines);
    THttpResponseParser parser(response);

    // A kept connection that the server has closed meanwhile is replaced once,
    // as long as nothing of the response has come on it.
    bool reused = s.Connection && s.Connection->Serves(url) && !s.Connection->Stale();
    if (!reused) {
        s.Connection.reset();
    }
    try {
        for (;;) {
            if (!s.Connection) {
                s.Connection.emplace(url, s.ConnectLimit, step);
            }
            try {
                s.LastData = std::chrono::steady_clock::now();
                s.Connection->Send(head, step);
                for (;;) {
                    const std::size_t got = s.Connection->Receive(s.Buffer, step);
                    s.LastData = std::chrono::steady_clock::now();
                    if (got == 0) {
                        parser.FeedEnd();
                        s.Connection.reset();
                        return;
                    }
                    const std::size_t used = parser.Feed(std::string_view(s.Buffer.data(), got));
                    if (parser.Complete()) {
                        if (used < got || !response.KeepsConnection()) {
                            s.Connection.reset();
                        }
                        return;
                    }
                    if (std::chrono::steady_clock::now() - s.LastPump >= PumpSpacing) {
                        step();
                    }
                }
            } catch (const EHttpError& error) {
                if (!reused || !parser.Untouched() || error.Failure() != THttpFailure::Transfer) {
                    throw;
                }
                reused = false;
                s.Connection.reset();
                s.LastData.reset();
            }
        }
    } catch (...) {
        s.Connection.reset();
        throw;
    }
}
