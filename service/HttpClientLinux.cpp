// The HTTP client's transport on Linux: libcurl's multi interface, driven on
// the calling thread, with the client's own response handling fed from
// libcurl's header and write callbacks.

#include "service/HttpClientTransport.h"

#include "service/CurlHandlesLinux.h"
#include "service/CurlTlsLinux.h"
#include "service/ReceivePacer.h"

#include <sys/socket.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

namespace {

// libcurl's receive buffer: four pieces per read from the socket. libcurl
// hands its data on in parts of at most 16 KiB (CURL_MAX_WRITE_SIZE); the
// transport joins them into whole pieces, so a large body costs one write and
// one progress event per 32 KiB, not two.
constexpr long ReceiveBuffer = static_cast<long>(4 * THttpClient::MaxPiece);
// The longest wait inside libcurl before the pump runs again; together with
// the pump's own spacing this keeps the gaps between its calls (and the wait
// for an abort to be seen) under 50 ms.
constexpr int PollStepMs = 20;
constexpr auto PumpSpacing = std::chrono::milliseconds(10);

template <typename T> void SetOption(CURL* easy, CURLoption option, T value) {
    const CURLcode result = curl_easy_setopt(easy, option, value);
    if (result != CURLE_OK) {
        throw EHttpError(THttpFailure::Setup,
                         std::string("libcurl refused an option: ") + curl_easy_strerror(result));
    }
}

void CheckMulti(CURLMcode result) {
    if (result != CURLM_OK) {
        throw EHttpError(THttpFailure::Setup,
                         std::string("libcurl multi interface: ") + curl_multi_strerror(result));
    }
}

THttpFailure FailureOf(CURLcode result) {
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
        return THttpFailure::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return THttpFailure::ConnectTimeout;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return THttpFailure::Certificate;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return THttpFailure::Setup;
    default:
        return THttpFailure::Transfer;
    }
}

} // namespace

struct THttpClient::TTransport::TState {
    // Set once the server's close_notify has come on this request's TLS
    // connection (CurlTlsLinux.h). First, so that it outlives the connections
    // that the multi handle keeps.
    bool CloseNotify = false;
    curlraii::TEasyHandle Easy = curlraii::MakeEasy();
    curlraii::TMultiHandle Multi = curlraii::MakeMulti();
    curlraii::TSlist Headers;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    // The running request's response, and what its handlers threw.
    THttpResponse* Response = nullptr;
    std::exception_ptr CallbackError;
    // Body bytes received but not yet handed to the response: less than one
    // piece, handed on when the piece is full or libcurl has read all that
    // waited.
    std::string PendingBody;
    // When the connection was ready or a byte last came; empty while
    // connecting, which has its own limit.
    std::optional<std::chrono::steady_clock::time_point> LastData;
    // The client, whose abort ends a wait for the rate.
    const THttpClient* Client = nullptr;
    // The request's cap on the rate, and the pace it is held to: libcurl's
    // own limit reads what waits in large bursts, far above the rate over
    // seconds, so each piece also waits its turn here (the sender then
    // waits on TCP's window, kept small by the socket's receive buffer).
    std::int64_t Rate = 0;
    std::optional<TReceivePacer> Pacer;

    void SetConstantOptions(std::chrono::milliseconds connectLimit);
    void PrepareRequest(const THttpUrl& url, const std::vector<std::string>& fieldLines);
    // Drives the attached transfer on this thread, pumping the client
    // between waits, until libcurl has done with it or a handler threw; false
    // when no byte came for the client's stall limit first.
    bool Perform(THttpClient& client);
    // libcurl's result for the finished transfer; CURLE_OK for an unfinished
    // one.
    CURLcode Result();
    void ThrowOnFailure(CURLcode result);
    // A body that only the connection's close ends is whole over TLS only
    // when the server's close_notify came.
    void ThrowOnCutTlsBody(const THttpUrl& url, const THttpResponse& response) const;

    // Hands data to the response's handler, keeping any exception for
    // Exchange to rethrow; false when the handler threw.
    template <void (THttpResponse::*Handler)(std::string_view)> bool Hand(std::string_view data);
    // Hands the pending body bytes on; false when the response refused them.
    bool FlushBody();

    // libcurl's header and write callbacks.
    static std::size_t HeaderCallback(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t BodyCallback(char* data, std::size_t size, std::size_t count, void* self);
    static int ReadyCallback(void* self, char*, char*, int, int);
    static int SocketCallback(void* self, curl_socket_t socket, curlsocktype purpose);
};

void THttpClient::TTransport::TState::SetConstantOptions(std::chrono::milliseconds connectLimit) {
    CURL* handle = Easy.get();
    SetOption(handle, CURLOPT_ERRORBUFFER, ErrorBuffer);
    SetOption(handle, CURLOPT_NOSIGNAL, 1L);
    SetOption(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    SetOption(handle, CURLOPT_HTTPGET, 1L);
    SetOption(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // The proxy comes from the environment (http_proxy, https_proxy, no_proxy
    // and their upper-case forms, as libcurl reads them); it answers a
    // proxy's 407 with whatever scheme libcurl has for the credentials given
    // in the variable. The answer to CONNECT is no response of ours.
    SetOption(handle, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
    SetOption(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Path and query go out exactly as built: no dot-segment removal.
    SetOption(handle, CURLOPT_PATH_AS_IS, 1L);
    SetOption(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectLimit.count()));
    SetOption(handle, CURLOPT_TIMEOUT_MS, 0L);
    SetOption(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curltls::UseOnEachConnection(handle, CloseNotify);
    SetOption(handle, CURLOPT_BUFFERSIZE, ReceiveBuffer);
    SetOption(handle, CURLOPT_HEADERFUNCTION, &TState::HeaderCallback);
    SetOption(handle, CURLOPT_HEADERDATA, this);
    SetOption(handle, CURLOPT_WRITEFUNCTION, &TState::BodyCallback);
    SetOption(handle, CURLOPT_WRITEDATA, this);
    SetOption(handle, CURLOPT_PREREQFUNCTION, &TState::ReadyCallback);
    SetOption(handle, CURLOPT_PREREQDATA, this);
    SetOption(handle, CURLOPT_SOCKOPTFUNCTION, &TState::SocketCallback);
    SetOption(handle, CURLOPT_SOCKOPTDATA, this);
}

void THttpClient::TTransport::TState::PrepareRequest(const THttpUrl& url,
                                                     const std::vector<std::string>& fieldLines) {
    // libcurl writes "Host" itself, then these in order. The "Accept" here
    // replaces its own "Accept: */*"; the client's cookie jar writes "Cookie",
    // so libcurl's cookie engine stays off.
    curlraii::TSlist lines;
    for (const std::string& line : fieldLines) {
        lines.Append(line);
    }
    // Through a proxy the request keeps its fields: libcurl's own
    // "Proxy-Connection: Keep-Alive" is left out (a field without a value
    // only removes libcurl's; it is never sent).
    lines.Append("Proxy-Connection:");
    SetOption(Easy.get(), CURLOPT_HTTPHEADER, lines.get());
    Headers = std::move(lines);
    SetOption(Easy.get(), CURLOPT_URL, url.Address.c_str());
    ErrorBuffer[0] = '\0';
    CloseNotify = false;
    CallbackError = nullptr;
    LastData.reset();
    PendingBody.clear();
    PendingBody.reserve(MaxPiece);
}

template <void (THttpResponse::*Handler)(std::string_view)>
bool THttpClient::TTransport::TState::Hand(std::string_view data) {
    // No exception may cross libcurl's C frames: keep it and fail the transfer.
    try {
        (Response->*Handler)(data);
        return true;
    } catch (...) {
        CallbackError = std::current_exception();
        return false;
    }
}

bool THttpClient::TTransport::TState::FlushBody() {
    if (PendingBody.empty() || CallbackError) {
        return !CallbackError;
    }
    const bool handed = Hand<&THttpResponse::BodyData>(PendingBody);
    PendingBody.clear();
    return handed;
}

std::size_t THttpClient::TTransport::TState::HeaderCallback(char* data, std::size_t size,
                                                            std::size_t count, void* self) {
    auto* state = static_cast<TState*>(self);
    const std::size_t length = size * count;
    state->LastData = std::chrono::steady_clock::now();
    return state->Hand<&THttpResponse::HeaderLine>(std::string_view(data, length)) ? length : 0;
}

std::size_t THttpClient::TTransport::TState::BodyCallback(char* data, std::size_t size,
                                                          std::size_t count, void* self) {
    auto* state = static_cast<TState*>(self);
    const std::size_t length = size * count;
    state->LastData = std::chrono::steady_clock::now();
    std::string_view rest(data, length);
    std::string& pending = state->PendingBody;
    // Whole pieces straight from libcurl's buffer when nothing waits; the
    // rest joins the pending bytes until a piece is full.
    if (!pending.empty()) {
        const std::size_t taken = std::min(rest.size(), MaxPiece - pending.size());
        pending.append(rest.substr(0, taken));
        rest.remove_prefix(taken);
        if (pending.size() == MaxPiece && !state->FlushBody()) {
            return 0;
        }
    }
    const std::size_t whole = rest.size() - rest.size() % MaxPiece;
    if (whole > 0 && !state->Hand<&THttpResponse::BodyData>(rest.substr(0, whole))) {
        return 0;
    }
    pending.append(rest.substr(whole));
    if (state->Pacer) {
        try {
            state->Pacer->Took(length, [state] {
                if (state->Client->Aborted()) {
                    throw EHttpAborted();
                }
            });
        } catch (...) {
            state->CallbackError = std::current_exception();
            return 0;
        }
        state->LastData = std::chrono::steady_clock::now();
    }
    return length;
}

// A capped transfer's socket keeps a small receive buffer, so that what the
// sender may send ahead of the pace stays small too.
int THttpClient::TTransport::TState::SocketCallback(void* self, curl_socket_t socket,
                                                    curlsocktype purpose) {
    const auto* state = static_cast<const TState*>(self);
    if (purpose == CURLSOCKTYPE_IPCXN && state->Rate > 0) {
        const int size =
            static_cast<int>(std::clamp<std::int64_t>(state->Rate / 4, 16 * 1024, 4 * 1024 * 1024));
        ::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    return CURL_SOCKOPT_OK;
}

// libcurl calls it once the connection (through any proxy and TLS) is ready
// and the request is about to go out, new or reused.
int THttpClient::TTransport::TState::ReadyCallback(void* self, char*, char*, int, int) {
    static_cast<TState*>(self)->LastData = std::chrono::steady_clock::now();
    return CURL_PREREQFUNC_OK;
}

bool THttpClient::TTransport::TState::Perform(THttpClient& client) {
    auto lastPump = std::chrono::steady_clock::now();
    for (;;) {
        int running = 0;
        CheckMulti(curl_multi_perform(Multi.get(), &running));
        // libcurl has read what waited: the bytes of a part piece go on now
        // rather than wait for the next read.
        if (!FlushBody() || running == 0) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (LastData && now - *LastData >= client.StallLimit) {
            return false;
        }
        if (now - lastPump >= PumpSpacing) {
            client.PumpNow();
            lastPump = std::chrono::steady_clock::now();
        }
        CheckMulti(curl_multi_poll(Multi.get(), nullptr, 0, PollStepMs, nullptr));
    }
}

CURLcode THttpClient::TTransport::TState::Result() {
    CURLcode result = CURLE_OK;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == Easy.get()) {
            result = message->data.result;
        }
    }
    return result;
}

void THttpClient::TTransport::TState::ThrowOnFailure(CURLcode result) {
    if (CallbackError) {
        std::rethrow_exception(CallbackError);
    }
    if (result != CURLE_OK) {
        std::string message = curl_easy_strerror(result);
        if (ErrorBuffer[0] != '\0') {
            message += ": ";
            message += ErrorBuffer;
        }
        throw EHttpError(FailureOf(result), message);
    }
}

void THttpClient::TTransport::TState::ThrowOnCutTlsBody(const THttpUrl& url,
                                                        const THttpResponse& response) const {
    if (url.Secure && response.HeadComplete() && response.Framing() == TBodyFraming::UntilClose &&
        !CloseNotify) {
        throw EHttpError(THttpFailure::Transfer,
                         "the body ended with a close without TLS close_notify: it may be cut");
    }
}

THttpClient::TTransport::TTransport(THttpClient& client, std::chrono::milliseconds connectLimit)
    : client_(client), state_(std::make_unique<TState>()) {
    state_->Client = &client;
    state_->SetConstantOptions(connectLimit);
}

THttpClient::TTransport::~TTransport() = default;

void THttpClient::TTransport::Exchange(const THttpUrl& url,
                                       const std::vector<std::string>& fieldLines,
                                       THttpResponse& response) {
    TState& s = *state_;
    s.PrepareRequest(url, fieldLines);
    SetOption(s.Easy.get(), CURLOPT_MAX_RECV_SPEED_LARGE,
              static_cast<curl_off_t>(client_.MaxReceiveRate));
    s.Rate = client_.MaxReceiveRate;
    s.Pacer.reset();
    if (s.Rate > 0) {
        s.Pacer.emplace(s.Rate);
    }
    s.Response = &response;
    CURLcode result = CURLE_OK;
    bool stalled = false;
    {
        const curlraii::TAttachedTransfer attached(s.Multi.get(), s.Easy.get());
        stalled = !s.Perform(client_); // detaching the transfer closes its connection
        result = s.Result();
    }
    s.ThrowOnFailure(result);
    if (stalled) {
        throw EHttpError(THttpFailure::Transfer,
                         "no data came for " + std::to_string(client_.StallLimit.count()) + " ms");
    }
    s.ThrowOnCutTlsBody(url, response);
}
