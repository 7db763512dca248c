#include "service/HttpClient.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace {

constexpr std::string_view kAccept =
    "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
constexpr std::string_view kUserAgent = "Mozilla/3.0 (compatible; Indy Library)";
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

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The request line is 7-bit ASCII and carries no fragment: the query ends at
// its first "#", and a byte of 128 or more goes out as "?".
std::string RequestLineForm(std::string_view url) {
    std::string wire(url.substr(0, url.find('#')));
    std::replace_if(
        wire.begin(), wire.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; }, '?');
    return wire;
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

bool IsSuccess(int status) {
    return status >= 200 && status < 300;
}

} // namespace

THttpClient::THttpClient(std::chrono::milliseconds connectLimit)
    : easy_(curlraii::MakeEasy()), multi_(curlraii::MakeMulti()) {
    SetConstantOptions(connectLimit);
}

void THttpClient::SetConstantOptions(std::chrono::milliseconds connectLimit) {
    CURL* easy = easy_.get();
    SetOption(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
    SetOption(easy, CURLOPT_NOSIGNAL, 1L);
    SetOption(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    SetOption(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    SetOption(easy, CURLOPT_HTTPGET, 1L);
    SetOption(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // An empty proxy name keeps libcurl from taking one from the environment.
    SetOption(easy, CURLOPT_PROXY, "");
    // An empty file name turns the cookie engine on without reading or writing
    // any file: cookies live in memory for the client's life.
    SetOption(easy, CURLOPT_COOKIEFILE, "");
    // Path and query go out exactly as built: no dot-segment removal.
    SetOption(easy, CURLOPT_PATH_AS_IS, 1L);
    SetOption(easy, CURLOPT_USERAGENT, std::string(kUserAgent).c_str());
    SetOption(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectLimit.count()));
    SetOption(easy, CURLOPT_TIMEOUT_MS, 0L);
    SetOption(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    SetOption(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    SetOption(easy, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    SetOption(easy, CURLOPT_HEADERFUNCTION, &THttpClient::Callback<&THttpClient::OnHeaderLine>);
    SetOption(easy, CURLOPT_HEADERDATA, this);
    SetOption(easy, CURLOPT_WRITEFUNCTION, &THttpClient::Callback<&THttpClient::OnBodyData>);
    SetOption(easy, CURLOPT_WRITEDATA, this);
}

void THttpClient::PrepareRequest(std::string_view url) {
    curlraii::TSlist headers;
    // Replaces libcurl's own "Accept: */*".
    headers.Append(std::string("Accept: ") + std::string(kAccept));
    if (!Request.CacheControl.empty()) {
        headers.Append("Cache-control: " + Request.CacheControl);
    }
    if (!Request.Pragma.empty()) {
        headers.Append("Pragma: " + Request.Pragma);
    }
    SetOption(easy_.get(), CURLOPT_HTTPHEADER, headers.get());
    headers_ = std::move(headers);
    SetOption(easy_.get(), CURLOPT_URL, RequestLineForm(url).c_str());
    errorBuffer_[0] = '\0';
}

void THttpClient::Get(std::string_view url, THttpSink& destination) {
    if (busy_) {
        throw std::logic_error("THttpClient::Get called while a request waits");
    }
    if (aborted_) {
        throw EHttpAborted();
    }
    busy_ = true;
    struct TBusyReset {
        bool& busy;
        ~TBusyReset() { busy = false; }
    } busyReset{busy_};

    response_ = TResponse{};
    response_.destination = &destination;
    PrepareRequest(url);
    CURLcode result = CURLE_OK;
    try {
        result = RunTransfer();
    } catch (...) {
        FinishWork();
        throw;
    }
    FinishWork();
    ThrowOnFailure(result);
}

CURLcode THttpClient::RunTransfer() {
    curlraii::TAttachedTransfer attached(multi_.get(), easy_.get());
    auto lastPump = std::chrono::steady_clock::now();
    for (;;) {
        int running = 0;
        CheckMulti(curl_multi_perform(multi_.get(), &running));
        if (running == 0) {
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - lastPump >= kPumpSpacing) {
            PumpNow();
            lastPump = std::chrono::steady_clock::now();
        }
        CheckMulti(curl_multi_poll(multi_.get(), nullptr, 0, kPollStepMs, nullptr));
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy_.get()) {
            return message->data.result;
        }
    }
    return CURLE_OK;
}

void THttpClient::PumpNow() {
    if (Pump) {
        Pump();
    }
    if (aborted_) {
        throw EHttpAborted();
    }
}

void THttpClient::FinishWork() {
    if (response_.workBegun) {
        response_.workBegun = false;
        if (OnWorkEnd) {
            OnWorkEnd(TWorkMode::wmRead);
        }
    }
}

void THttpClient::ThrowOnFailure(CURLcode result) {
    if (response_.callbackError) {
        std::rethrow_exception(response_.callbackError);
    }
    if (result != CURLE_OK) {
        std::string message = curl_easy_strerror(result);
        if (errorBuffer_[0] != '\0') {
            message += ": ";
            message += errorBuffer_;
        }
        throw EHttpError(FailureOf(result), message);
    }
    if (!IsSuccess(response_.status)) {
        throw EHttpError(THttpFailure::Status,
                         "the server answered with status " + std::to_string(response_.status),
                         response_.status);
    }
}

template <void (THttpClient::*Handler)(std::string_view)>
std::size_t THttpClient::Callback(char* data, std::size_t size, std::size_t count, void* self) {
    auto* client = static_cast<THttpClient*>(self);
    const std::size_t length = size * count;
    // No exception may cross libcurl's C frames: keep it and fail the transfer.
    try {
        (client->*Handler)(std::string_view(data, length));
    } catch (...) {
        client->response_.callbackError = std::current_exception();
        return 0;
    }
    return length;
}

void THttpClient::OnHeaderLine(std::string_view line) {
    TResponse& r = response_;
    if (StartsWithNoCase(line, "HTTP/")) {
        // A new status line: an interim 1xx response may come before the
        // final one, and each starts its header fields afresh.
        const auto space = line.find(' ');
        int status = 0;
        if (space != std::string_view::npos) {
            const std::string_view code = line.substr(space + 1, 3);
            std::from_chars(code.data(), code.data() + code.size(), status);
        }
        r.status = status;
        r.headersDone = false;
        r.chunked = false;
        r.contentLength = -1;
        return;
    }
    if (r.headersDone) {
        return; // trailer fields after a chunked body
    }
    const auto colon = line.find(':');
    const std::string_view value =
        colon == std::string_view::npos ? std::string_view{} : TrimBlanks(line.substr(colon + 1));
    if (TrimBlanks(line).empty()) {
        if (r.status >= 200) {
            OnHeadersComplete();
        }
    } else if (StartsWithNoCase(line, "Content-Length:")) {
        std::int64_t length = -1;
        if (std::from_chars(value.data(), value.data() + value.size(), length).ec == std::errc{}) {
            r.contentLength = length;
        }
    } else if (StartsWithNoCase(line, "Transfer-Encoding:")) {
        r.chunked = value.find("chunked") != std::string_view::npos;
    }
}

void THttpClient::OnHeadersComplete() {
    TResponse& r = response_;
    r.headersDone = true;
    const bool noBody = r.status == 204 || r.status == 304 || (!r.chunked && r.contentLength == 0);
    if (noBody) {
        return;
    }
    r.workBegun = true;
    if (OnWorkBegin) {
        OnWorkBegin(TWorkMode::wmRead, !r.chunked && r.contentLength > 0 ? r.contentLength : 0);
    }
}

void THttpClient::OnBodyData(std::string_view data) {
    TResponse& r = response_;
    const bool keep = IsSuccess(r.status);
    while (!data.empty()) {
        const std::string_view piece = data.substr(0, kMaxPiece);
        data.remove_prefix(piece.size());
        // An error's body is read to keep the connection usable, then dropped:
        // it never reaches the caller's destination.
        if (keep) {
            r.destination->Write(std::span<const char>(piece.data(), piece.size()));
        }
        r.count += static_cast<std::int64_t>(piece.size());
        if (OnWork) {
            OnWork(TWorkMode::wmRead, r.count);
        }
    }
}
