#pragma once

// The window's one HTTP client: GET requests that block the calling thread
// until they end. The program calls it from its installation worker only
// (app/WindowWorker.h): the sign-in, the package and the invoice all run
// there while the window's thread turns its own event loop, so no request
// ever runs an event loop inside itself. Its progress events are raised on
// the requesting thread. On Linux libcurl carries the requests; on Windows
// the client's own HTTP/1.1 over Winsock, with Schannel for https.
//
// What goes on the wire is fixed: the request line, then "Host" first
// (RFC 9112, section 3.2), "User-Agent", "Cookie" when cookies match,
// "Accept", and "Cache-control" and "Pragma" when they have values; nothing
// else. Redirects are not followed; every status but 2xx fails without a byte
// of its body reaching the destination; a body shorter than its
// Content-Length fails.

#include "service/HttpErrors.h"
#include "service/HttpRequestHead.h"
#include "service/HttpResponse.h"
#include "service/HttpSink.h"
#include "service/HttpWorkEvents.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// The progress events OnWorkBegin, OnWork and OnWorkEnd are inherited from
// THttpWorkEvents; see there when each is raised.
class THttpClient : public THttpWorkEvents {
public:
    static constexpr std::chrono::milliseconds DefaultConnectLimit{120'000};
    // A transfer from which no byte has come for this long (once connected)
    // has stalled: it fails as a broken connection does.
    static constexpr std::chrono::milliseconds DefaultStallLimit{30'000};
    // The largest piece of body written to the destination at once.
    static constexpr std::size_t MaxPiece = THttpResponse::MaxPiece;

    // connectLimit: how long a connection attempt may take before the request
    // fails. Tests pass a short one; the program keeps the default.
    explicit THttpClient(std::chrono::milliseconds connectLimit = DefaultConnectLimit);
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Sends a GET for url and writes the body of a 2xx response into
    // destination, piece by piece as it arrives. Returns when the body is
    // complete. Throws EHttpError when the request fails, EHttpAborted after
    // Abort, and whatever destination.Write or an event handler throws.
    // With a range, the request asks for the rest of the body from
    // range->From ("Range", "If-Range"); a 206 answer's progress events then
    // count from there. With a condition, the body is asked for only if it
    // changed: a 304 fails as a status other than 2xx does (EHttpError with
    // Status 304), with nothing written.
    void Get(std::string_view url, THttpSink& destination, const THttpRange* range = nullptr,
             const THttpCondition* condition = nullptr);

    // Ends the waiting request promptly and makes every later Get end at once:
    // the window calls it from its own thread when it is closing, while the
    // request waits on the worker. Abort and Aborted may be called from any
    // thread.
    void Abort() noexcept { aborted_ = true; }
    bool Aborted() const noexcept { return aborted_; }
    // True while a Get waits; a second Get from inside Pump is refused. Read
    // it only on the requesting thread.
    bool Busy() const noexcept { return busy_; }

    THttpRequestSettings Request;

    // The most body bytes a second that a request receives; 0: no limit.
    // Linux hands it to libcurl (CURLOPT_MAX_RECV_SPEED_LARGE); the Windows
    // client paces its reads (service/ReceivePacer.h).
    std::int64_t MaxReceiveRate = 0;

    // The stall limit; tests shorten it.
    std::chrono::milliseconds StallLimit = DefaultStallLimit;
    // How long a resumable download (GetResumable, FileDownload.h) waits
    // before each new try: one wait per try. Tests shorten them.
    std::vector<std::chrono::milliseconds> ResumeWaits{
        std::chrono::seconds(1), std::chrono::seconds(2), std::chrono::seconds(4),
        std::chrono::seconds(8), std::chrono::seconds(16)};

    // Called on the requesting thread while a request waits, at least every
    // 50 ms, before the client looks whether it was aborted. The program sets
    // none: a window's event loop is never turned from here. Tests and the
    // download benchmark watch the waits with it.
    std::function<void()> Pump;

private:
    // The platform's transport (HttpClientLinux.cpp, HttpClientWindows.cpp).
    class TTransport;

    // Runs Pump, then ends the request with EHttpAborted when it aborted.
    void PumpNow();

    std::unique_ptr<TTransport> transport_;
    THttpCookieJar cookies_;
    std::atomic<bool> aborted_{false};
    bool busy_ = false;
};
