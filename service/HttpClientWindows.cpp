// The HTTP client's transport on Windows: our own HTTP/1.1 over non-blocking
// Winsock sockets, with Schannel for https://. Windows' own HTTP stacks do not
// send the client's exact header fields (WinHTTP writes "User-Agent" before
// "Host" and adds "Connection: Keep-Alive"), so the bytes are written here.

#include "service/HttpClientTransport.h"

#include "service/HttpResponseParser.h"
#include "service/ProxyAuthenticationWindows.h"
#include "service/ReceivePacer.h"
#include "service/SchannelSessionWindows.h"
#include "service/SystemProxy.h"
#include "service/WinsockStreamWindows.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <string>

namespace {

// How often the client's pump runs (and an abort is seen) while data keeps
// arriving; while nothing arrives the socket waits end every 20 ms.
constexpr auto PumpSpacing = std::chrono::milliseconds(10);

// The proxy's answer to a CONNECT or to a request in absolute form, as far as
// the client acts on it.
struct TProxyAnswer {
    int Status = 0;
    std::vector<std::string> Challenges; // the "Proxy-Authenticate" values
    bool Closes = false;                 // the proxy ends the connection after it
};

// The status of a response head's first line; 0 when it is none.
int HeadStatus(std::string_view head) {
    if (head.size() < 12 || !head.starts_with("HTTP/")) {
        return 0;
    }
    const std::size_t space = head.find(' ');
    if (space == std::string_view::npos || space + 4 > head.size()) {
        return 0;
    }
    int status = 0;
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (head[i] < '0' || head[i] > '9') {
            return 0;
        }
        status = status * 10 + (head[i] - '0');
    }
    return status;
}

bool NameIs(std::string_view line, std::string_view name) {
    return line.size() > name.size() && line[name.size()] == ':' &&
           std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

std::string_view FieldValue(std::string_view line, std::string_view name) {
    std::string_view value = line.substr(name.size() + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
        value.remove_prefix(1);
    }
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
        value.remove_suffix(1);
    }
    return value;
}

TProxyAnswer ReadAnswerHead(std::string_view head) {
    TProxyAnswer answer;
    answer.Status = HeadStatus(head);
    std::size_t at = head.find("\r\n");
    while (at != std::string_view::npos && at + 2 < head.size()) {
        const std::size_t end = head.find("\r\n", at + 2);
        const std::string_view line = head.substr(at + 2, end - (at + 2));
        if (NameIs(line, "Proxy-Authenticate")) {
            answer.Challenges.emplace_back(FieldValue(line, "Proxy-Authenticate"));
        } else if (NameIs(line, "Connection") || NameIs(line, "Proxy-Connection")) {
            std::string value(FieldValue(line, line.substr(0, line.find(':'))));
            std::transform(value.begin(), value.end(), value.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            answer.Closes = answer.Closes || value == "close";
        }
        at = end;
    }
    return answer;
}

std::string ProxyAuthorizationLine(const std::string& value) {
    return value.empty() ? std::string() : "Proxy-Authorization: " + value + "\r\n";
}

// The head with its field lines, but a request line in absolute form, for a
// proxy, and the proxy's authorization after the fields.
std::string ProxyHead(const THttpUrl& url, const std::vector<std::string>& fieldLines,
                      const std::string& authorization) {
    std::string head = RequestHead(url, fieldLines);
    head.replace(4, url.Target.size(), url.Address);
    head.insert(head.size() - 2, ProxyAuthorizationLine(authorization));
    return head;
}

// The tunnel's end as CONNECT names it: host and port, an IPv6 address in
// brackets.
std::string TunnelAuthority(const THttpUrl& url) {
    return (url.Host.find(':') != std::string::npos ? "[" + url.Host + "]" : url.Host) + ":" +
           std::to_string(url.Port);
}

std::string ConnectRequest(const std::string& authority, const std::string& authorization) {
    return "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\n" +
           ProxyAuthorizationLine(authorization) + "\r\n";
}

} // namespace

// One open connection: the socket (to the server, or to the proxy), and the
// TLS session on it for https, through a CONNECT tunnel when there is a proxy.
class TConnection {
public:
    TConnection(const THttpUrl& url, const std::optional<TProxyServer>& proxy,
                std::chrono::milliseconds connectLimit, const TWaitStep& step)
        : secure_(url.Secure), host_(url.Host), port_(url.Port), proxy_(proxy),
          connectLimit_(connectLimit) {
        const TWaitStep setUp = SetUpStep(step);
        Connect(setUp);
        if (secure_) {
            if (proxy_) {
                OpenTunnel(url, setUp);
            }
            tls_.emplace(*stream_, url.Host, setUp);
        }
    }

    bool Serves(const THttpUrl& url, const std::optional<TProxyServer>& proxy) const {
        return url.Secure == secure_ && url.Host == host_ && url.Port == port_ && proxy == proxy_;
    }
    bool Stale() const { return stream_->Stale(); }
    bool Closed() const { return !stream_; }

    void Send(std::string_view bytes, const TWaitStep& step) {
        if (tls_) {
            tls_->Send(bytes, step);
        } else {
            stream_->Send(bytes, step);
        }
    }
    std::size_t Receive(std::span<char> buffer, const TWaitStep& step) {
        return tls_ ? tls_->Receive(buffer, step) : stream_->Receive(buffer, step);
    }

    // Reads a response head; bytes holds the head and whatever came after it.
    // Throws EHttpError(Transfer) when the connection ends first.
    std::size_t ReadHead(std::string& bytes, const TWaitStep& step) {
        std::array<char, 4096> buffer{};
        for (;;) {
            if (const std::size_t end = bytes.find("\r\n\r\n"); end != std::string::npos) {
                return end + 4;
            }
            if (bytes.size() > THttpResponseParser::MaxLine) {
                throw EHttpError(THttpFailure::Transfer, "the proxy's answer has no end");
            }
            const std::size_t got = Receive(buffer, step);
            if (got == 0) {
                throw EHttpError(THttpFailure::Transfer, "the proxy closed the connection");
            }
            bytes.append(buffer.data(), got);
        }
    }

    // Reads and drops the body of a proxy's refusal whose head bytes begins,
    // so that the connection can carry the answer; afterwards the connection
    // is closed when the proxy ends it.
    void SkipRefusal(const THttpUrl& url, std::string_view bytes, bool closes,
                     const TWaitStep& step) {
        TMemorySink sink;
        const THttpWorkEvents noEvents;
        THttpCookieJar cookies;
        THttpResponse refusal(url, sink, noEvents, cookies);
        THttpResponseParser parser(refusal);
        std::array<char, 4096> buffer{};
        std::size_t used = parser.Feed(bytes);
        std::size_t got = bytes.size();
        while (!parser.Complete()) {
            got = Receive(buffer, step);
            if (got == 0) {
                parser.FeedEnd();
                closes = true;
                break;
            }
            used = parser.Feed(std::string_view(buffer.data(), got));
        }
        if (closes || used < got) {
            Close();
        }
    }

    // A new connection to the proxy after it closed one.
    void Reconnect(const TWaitStep& step) { Connect(step); }

private:
    // The connect limit covers the whole set-up, as libcurl's does: the TCP
    // connection, a proxy's tunnel and the TLS handshake. A server that takes
    // the connection and never answers is not waited for longer than one that
    // never takes it.
    TWaitStep SetUpStep(const TWaitStep& step) const {
        const auto deadline = std::chrono::steady_clock::now() + connectLimit_;
        return [outer = &step, deadline, this] {
            (*outer)();
            if (std::chrono::steady_clock::now() >= deadline) {
                throw EHttpError(THttpFailure::ConnectTimeout,
                                 "Timeout was reached: setting up the connection to " + host_ +
                                     " port " + std::to_string(port_) + " after " +
                                     std::to_string(connectLimit_.count()) + " ms");
            }
        };
    }

    void Connect(const TWaitStep& step) {
        stream_.reset();
        stream_.emplace(proxy_ ? proxy_->Host : host_, proxy_ ? proxy_->Port : port_, connectLimit_,
                        step);
    }
    void Close() { stream_.reset(); }

    void OpenTunnel(const THttpUrl& url, const TWaitStep& step) {
        const std::string authority = TunnelAuthority(url);
        TProxyAuthenticator authenticator(proxy_->Host);
        std::string authorization;
        for (;;) {
            if (!stream_) {
                Connect(step);
            }
            stream_->Send(ConnectRequest(authority, authorization), step);
            std::string bytes;
            const TProxyAnswer answer = ReadFinalAnswer(bytes, step);
            if (answer.Status >= 200 && answer.Status < 300) {
                return;
            }
            if (answer.Status == 407) {
                authorization = authenticator.Answer(answer.Challenges);
                if (!authorization.empty()) {
                    SkipRefusal(url, bytes, answer.Closes, step);
                    continue;
                }
            }
            throw EHttpError(THttpFailure::Connect,
                             "the proxy refused the tunnel with " + std::to_string(answer.Status));
        }
    }

    // Reads the proxy's answer past any interim (1xx) heads; bytes holds the
    // final head and whatever came after it.
    TProxyAnswer ReadFinalAnswer(std::string& bytes, const TWaitStep& step) {
        for (;;) {
            const std::size_t headEnd = ReadHead(bytes, step);
            TProxyAnswer answer = ReadAnswerHead(bytes);
            if (answer.Status < 100 || answer.Status >= 200) {
                return answer;
            }
            bytes.erase(0, headEnd);
        }
    }

    bool secure_;
    std::string host_;
    std::uint16_t port_;
    std::optional<TProxyServer> proxy_;
    std::chrono::milliseconds connectLimit_;
    std::optional<TWinsockStream> stream_;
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
    // The system's proxy for each scheme, host and port asked for: found once,
    // as automatic detection can take a while.
    std::map<std::string, std::optional<TProxyServer>> Proxies;
    // A Basic answer that the proxy took, sent with every later request to it.
    std::string ProxyBasic;

    // The step of every wait of a new request: it runs the client's pump,
    // which ends the request once it is aborted, and ends a transfer from
    // which nothing has come for the client's stall limit.
    TWaitStep StartWaiting(THttpClient& client) {
        LastPump = std::chrono::steady_clock::now();
        LastData.reset();
        return [this, &client] {
            client.PumpNow();
            const auto now = std::chrono::steady_clock::now();
            LastPump = now;
            if (LastData && now - *LastData >= client.StallLimit) {
                throw EHttpError(THttpFailure::Transfer,
                                 "no data came for " + std::to_string(client.StallLimit.count()) +
                                     " ms");
            }
        };
    }

    const std::optional<TProxyServer>& ProxyFor(const THttpUrl& url, const TWaitStep& step) {
        const std::string origin = (url.Secure ? "https://" : "http://") + url.HostField;
        auto known = Proxies.find(origin);
        if (known == Proxies.end()) {
            // Found once per origin: a discovery that took too long counts as
            // one that found nothing, and is not waited for again.
            known = Proxies.emplace(origin, SystemProxyFor(url, step)).first;
        }
        return known->second;
    }

    // Keeps the open connection for a request to url when it serves it and
    // the server has not closed it meanwhile; true when it was kept.
    bool KeepConnectionFor(const THttpUrl& url, const std::optional<TProxyServer>& proxy) {
        const bool kept = Connection && Connection->Serves(url, proxy) && !Connection->Closed() &&
                          !Connection->Stale();
        if (!kept) {
            Connection.reset();
        }
        return kept;
    }

    class TRequest;
};

// One GET and its response, on the kept connection when it still serves or
// on a new one. Plain http through a proxy goes to it in absolute form, and
// its 407 is answered here; https goes through a tunnel and is sent as
// without one.
class THttpClient::TTransport::TState::TRequest {
public:
    TRequest(THttpClient& client, TState& state, const THttpUrl& url,
             const std::vector<std::string>& fieldLines, THttpResponse& response)
        : state_(state), url_(url), fieldLines_(fieldLines), response_(response),
          step_(state.StartWaiting(client)), proxy_(state.ProxyFor(url, step_)),
          viaProxy_(proxy_ && !url.Secure), parser_(response),
          reused_(state.KeepConnectionFor(url, proxy_)),
          authorization_(viaProxy_ ? state.ProxyBasic : std::string()), client_(client),
          pacer_(client.MaxReceiveRate) {}

    // Sends the request once and reads its response: true once the response
    // is complete, false when the request must go again (after an answer to
    // the proxy's 407, or on a new connection for a kept one that had closed).
    bool Try() {
        UseConnection();
        try {
            SendRequest();
            if (viaProxy_) {
                const std::string head = ReadProxiedHead();
                if (const TProxyAnswer answer = ReadAnswerHead(head); answer.Status == 407) {
                    AnswerProxy(answer, head);
                    return false;
                }
                if (Feed(head)) {
                    return true;
                }
            }
            ReadUntilComplete();
            return true;
        } catch (const EHttpError& error) {
            if (!ReplaceClosedConnection(error)) {
                throw;
            }
            return false;
        }
    }

private:
    void UseConnection() {
        if (!state_.Connection) {
            state_.Connection.emplace(url_, proxy_, state_.ConnectLimit, step_);
        } else if (state_.Connection->Closed()) {
            state_.Connection->Reconnect(step_);
        }
    }

    void SendRequest() {
        state_.LastData = std::chrono::steady_clock::now();
        state_.Connection->Send(viaProxy_ ? ProxyHead(url_, fieldLines_, authorization_)
                                          : RequestHead(url_, fieldLines_),
                                step_);
    }

    // The head of the proxy's answer, and whatever came after it.
    std::string ReadProxiedHead() {
        std::string bytes;
        state_.Connection->ReadHead(bytes, step_);
        state_.LastData = std::chrono::steady_clock::now();
        return bytes;
    }

    // Answers the proxy's 407 for the next try, and reads the refusal off the
    // connection.
    void AnswerProxy(const TProxyAnswer& answer, std::string_view head) {
        if (!authenticator_) {
            authenticator_.emplace(proxy_->Host);
        }
        authorization_ = authenticator_->Answer(answer.Challenges);
        if (authorization_.empty()) {
            throw EHttpError(THttpFailure::Connect,
                             "the proxy asks for an authentication that cannot be given");
        }
        state_.ProxyBasic = authenticator_->AnsweredBasic() ? authorization_ : "";
        state_.Connection->SkipRefusal(url_, head, answer.Closes, step_);
        reused_ = false;
    }

    void ReadUntilComplete() {
        for (;;) {
            const std::size_t got = state_.Connection->Receive(state_.Buffer, step_);
            state_.LastData = std::chrono::steady_clock::now();
            if (got == 0) {
                parser_.FeedEnd();
                state_.Connection.reset();
                return;
            }
            if (Feed(std::string_view(state_.Buffer.data(), got))) {
                return;
            }
            // A wait for the rate is no stall: only an abort ends it.
            pacer_.Took(got, [this] { client_.PumpNow(); });
            state_.LastData = std::chrono::steady_clock::now();
            if (std::chrono::steady_clock::now() - state_.LastPump >= PumpSpacing) {
                step_();
            }
        }
    }

    // Hands bytes to the response; true when it is complete. The connection
    // is kept only when no byte came after the response and the server did
    // not say it closes.
    bool Feed(std::string_view bytes) {
        const std::size_t used = parser_.Feed(bytes);
        if (!parser_.Complete()) {
            return false;
        }
        if (used < bytes.size() || !response_.KeepsConnection()) {
            state_.Connection.reset();
        }
        return true;
    }

    // The kept connection that failed with error had been closed by the
    // server: it is replaced once, as long as nothing of the response has
    // come on it. False when error ends the request instead.
    bool ReplaceClosedConnection(const EHttpError& error) {
        if (!reused_ || !parser_.Untouched() || error.Failure() != THttpFailure::Transfer) {
            return false;
        }
        reused_ = false;
        state_.Connection.reset();
        state_.LastData.reset();
        return true;
    }

    // Made in this order: the wait starts before the proxy's lookup, which
    // waits with its step, and the kept connection is chosen for that proxy.
    TState& state_;
    const THttpUrl& url_;
    const std::vector<std::string>& fieldLines_;
    THttpResponse& response_;
    const TWaitStep step_;
    const std::optional<TProxyServer>& proxy_;
    const bool viaProxy_;
    THttpResponseParser parser_;
    bool reused_;
    std::optional<TProxyAuthenticator> authenticator_;
    std::string authorization_;
    THttpClient& client_;
    // Holds the body to the client's cap on the rate, if any.
    TReceivePacer pacer_;
};

THttpClient::TTransport::TTransport(THttpClient& client, std::chrono::milliseconds connectLimit)
    : client_(client), state_(std::make_unique<TState>()) {
    state_->ConnectLimit = connectLimit;
}

THttpClient::TTransport::~TTransport() = default;

void THttpClient::TTransport::Exchange(const THttpUrl& url,
                                       const std::vector<std::string>& fieldLines,
                                       THttpResponse& response) {
    TState::TRequest request(client_, *state_, url, fieldLines, response);
    try {
        while (!request.Try()) {
        }
    } catch (...) {
        // Left in the middle of an exchange, the connection cannot carry another.
        state_->Connection.reset();
        throw;
    }
}
