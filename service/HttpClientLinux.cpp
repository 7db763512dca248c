// The HTTP client's transport on Linux: libcurl's multi interface, driven on
// the calling thread, with the client's own response handling fed from
// libcurl's header and write callbacks.

#include "service/HttpClientTransport.h"

#include "service/CurlHandles.h"

#include <exception>
#include <string>

namespace {

// libcurl's receive buffer, one piece. It also bounds how long one
// curl_multi_perform runs: libcurl reads up to 100 buffers while data waits,
// and a larger buffer would keep the pump waiting too long on a fast link.
constexpr long kReceiveBuffer = static_cast<long>(THttpClient::kMaxPiece);
// The longest wait inside libcurl before the pump runs again; together with
// the pump's own spacing this keeps the window's stalls under 50 ms.
constexpr int kPollStepMs = 20;
constexpr auto kPumpSpacing = std::chrono::milliseconds(10);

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
    curlraii::TEasyHandle easy = curlraii::MakeEasy();
    curlraii::TMultiHandle multi = curlraii::MakeMulti();
    curlraii::TSlist headers;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // The running request's response, and what its handlers threw.
    THttpResponse* response = nullptr;
    std::exception_ptr callbackError;

    void SetConstantOptions(std::chrono::milliseconds connectLimit);
    void PrepareRequest(const THttpUrl& url, const std::vector<std::string>& fieldLines);
    void ThrowOnFailure(CURLcode result);

    // libcurl's header and write callbacks: hand the data to the response,
    // keeping any exception for Exchange to rethrow.
    template <void (THttpResponse::*Handler)(std::string_view)>
    static std::size_t Callback(char* data, std::size_t size, std::size_t count, void* self);
};

void THttpClient::TTransport::TState::SetConstantOptions(std::chrono::milliseconds connectLimit) {
    CURL* handle = easy.get();
    SetOption(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    SetOption(handle, CURLOPT_NOSIGNAL, 1L);
    SetOption(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    SetOption(handle, CURLOPT_HTTPGET, 1L);
    SetOption(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // An empty proxy name keeps libcurl from taking one from the environment.
    SetOption(handle, CURLOPT_PROXY, "");
    // Path and query go out exactly as built: no dot-segment removal.
    SetOption(handle, CURLOPT_PATH_AS_IS, 1L);
    SetOption(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectLimit.count()));
    SetOption(handle, CURLOPT_TIMEOUT_MS, 0L);
    SetOption(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    SetOption(handle, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    SetOption(handle, CURLOPT_HEADERFUNCTION, &TState::Callback<&THttpResponse::HeaderLine>);
    SetOption(handle, CURLOPT_HEADERDATA, this);
    SetOption(handle, CURLOPT_WRITEFUNCTION, &TState::Callback<&THttpResponse::BodyData>);
    SetOption(handle, CURLOPT_WRITEDATA, this);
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
    SetOption(easy.get(), CURLOPT_HTTPHEADER, lines.get());
    headers = std::move(lines);
    SetOption(easy.get(), CURLOPT_URL, url.Address.c_str());
    errorBuffer[0] = '\0';
    callbackError = nullptr;
}

template <void (THttpResponse::*Handler)(std::string_view)>
std::size_t THttpClient::TTransport::TState::Callback(char* data, std::size_t size,
                                                      std::size_t count, void* self) {
    auto* state = static_cast<TState*>(self);
    const std::size_t length = size * count;
    // No exception may cross libcurl's C frames: keep it and fail the transfer.
    try {
        (state->response->*Handler)(std::string_view(data, length));
    } catch (...) {
        state->callbackError = std::current_exception();
        return 0;
    }
    return length;
}

void THttpClient::TTransport::TState::ThrowOnFailure(CURLcode result) {
    if (callbackError) {
        std::rethrow_exception(callbackError);
    }
    if (result != CURLE_OK) {
        std::string message = curl_easy_strerror(result);
        if (errorBuffer[0] != '\0') {
            message += ": ";
            message += errorBuffer;
        }
        throw EHttpError(FailureOf(result), message);
    }
}

THttpClient::TTransport::TTransport(THttpClient& client, std::chrono::milliseconds connectLimit)
    : client_(client), state_(std::make_unique<TState>()) {
    state_->SetConstantOptions(connectLimit);
}

THttpClient::TTransport::~TTransport() = default;

void THttpClient::TTransport::Exchange(const THttpUrl& url,
                                       const std::vector<std::string>& fieldLines,
                                       THttpResponse& response) {
    TState& s = *state_;
    s.PrepareRequest(url, fieldLines);
    s.response = &response;
    CURLcode result = CURLE_OK;
    {
        curlraii::TAttachedTransfer attached(s.multi.get(), s.easy.get());
        auto lastPump = std::chrono::steady_clock::now();
        for (;;) {
            int running = 0;
            CheckMulti(curl_multi_perform(s.multi.get(), &running));
            if (running == 0) {
                break;
            }
            const auto now = std::chrono::steady_clock::now();
            if (now - lastPump >= kPumpSpacing) {
                client_.PumpNow();
                lastPump = std::chrono::steady_clock::now();
            }
            CheckMulti(curl_multi_poll(s.multi.get(), nullptr, 0, kPollStepMs, nullptr));
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(s.multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == s.easy.get()) {
                result = message->data.result;
            }
        }
    }
    s.ThrowOnFailure(result);
}
