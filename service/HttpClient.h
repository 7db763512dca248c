#pragma once

// The window's one HTTP client: GET requests on libcurl, driven on the
// calling (user-interface) thread through libcurl's multi interface so that a
// "pump" callback keeps the window answering while a request waits.
//
// What goes on the wire is fixed: the request line, then "Host" first
// (RFC 9112, section 3.2), "Accept", "User-Agent", and "Cache-control",
// "Pragma" and "Cookie" when they have values; nothing else. Redirects are
// not followed; every status but 2xx fails without a byte of its body
// reaching the destination.

#include "service/CurlHandles.h"
#include "service/HttpErrors.h"
#include "service/HttpSink.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

enum class TWorkMode { wmRead, wmWrite };

// The values of the request's Pragma and Cache-Control fields. Empty until
// set; once set they stay for every later request.
struct THttpRequestSettings {
    std::string Pragma;
    std::string CacheControl;
};

class THttpClient {
public:
    static constexpr std::chrono::milliseconds kDefaultConnectLimit{120'000};
    // The largest piece of body written to the destination at once.
    static constexpr std::size_t kMaxPiece = 32'768;

    // connectLimit: how long a connection attempt may take before the request
    // fails. Tests pass a short one; the program keeps the default.
    explicit THttpClient(std::chrono::milliseconds connectLimit = kDefaultConnectLimit);
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Sends a GET for url and writes the body of a 2xx response into
    // destination, piece by piece as it arrives. Returns when the body is
    // complete. Throws EHttpError when the request fails, EHttpAborted after
    // Abort, and whatever destination.Write or an event handler throws.
    void Get(std::string_view url, THttpSink& destination);

    // Ends the waiting request promptly and makes every later Get end at once:
    // the window calls it (from inside Pump) when it is closing.
    void Abort() noexcept { aborted_ = true; }
    bool Aborted() const noexcept { return aborted_; }
    // True while a Get waits; a second Get from inside Pump is refused.
    bool Busy() const noexcept { return busy_; }

    THttpRequestSettings Request;

    // Called while a request waits, at least every 50 ms; the window
    // processes its pending events here.
    std::function<void()> Pump;

    // Progress of every response body read, error bodies included; none for a
    // response without a body (status 204 or 304, Content-Length 0).
    // OnWorkBegin once before the first byte, with the Content-Length or 0;
    // OnWork after each piece, with the body bytes so far; OnWorkEnd once
    // when the body ends, also when reading it fails.
    std::function<void(TWorkMode, std::int64_t expectedLength)> OnWorkBegin;
    std::function<void(TWorkMode, std::int64_t count)> OnWork;
    std::function<void(TWorkMode)> OnWorkEnd;

private:
    // What the callbacks learn about the response of the running request.
    struct TResponse {
        THttpSink* destination = nullptr;
        int status = 0;
        bool headersDone = false;
        bool chunked = false;
        std::int64_t contentLength = -1;
        bool workBegun = false;
        std::int64_t count = 0;
        std::exception_ptr callbackError;
    };

    // libcurl's header and write callbacks: hand the data to Handler, keeping
    // any exception for Get to rethrow.
    template <void (THttpClient::*Handler)(std::string_view)>
    static std::size_t Callback(char* data, std::size_t size, std::size_t count, void* self);
    void OnHeaderLine(std::string_view line);
    void OnHeadersComplete();
    void OnBodyData(std::string_view data);

    void SetConstantOptions(std::chrono::milliseconds connectLimit);
    void PrepareRequest(std::string_view url);
    CURLcode RunTransfer();
    void PumpNow();
    void FinishWork();
    void ThrowOnFailure(CURLcode result);

    curlraii::TEasyHandle easy_;
    curlraii::TMultiHandle multi_;
    curlraii::TSlist headers_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    TResponse response_;
    bool aborted_ = false;
    bool busy_ = false;
};
