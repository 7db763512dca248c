/*
 * Runs one blocking GET at a time: the transport carries the exchange and the response object
 * takes what arrives.
 */
#include "service/HttpClient.h"

#include "service/HttpClientTransport.h"

#include <stdexcept>

THttpClient::THttpClient(std::chrono::milliseconds connectLimit)
    : transport_(std::make_unique<TTransport>(*this, connectLimit)) {}

// Defaulted here, where TTransport is a complete type, as unique_ptr needs to delete it.
THttpClient::~THttpClient() = default;

void THttpClient::Get(std::string_view url, THttpSink& destination, const THttpRange* range,
                      const THttpCondition* condition) {
    if (busy_) {
        throw std::logic_error("THttpClient::Get called while a request waits");
    }
    if (aborted_) {
        throw EHttpAborted();
    }
    busy_ = true;
    // Clears the flag on every exit, also when parsing the URL throws, so a failed Get doesn't
    // block the next.
    struct TBusyReset {
        bool& Busy;
        ~TBusyReset() { Busy = false; }
    } busyReset{busy_};

    const THttpUrl target = ParseHttpUrl(RequestLineForm(url));
    THttpResponse response(target, destination, *this, cookies_, range);
    const auto fields = RequestFieldLines(Request, cookies_.Header(target), range, condition);
    try {
        transport_->Exchange(target, fields, response);
    } catch (...) {
        response.EndWork();
        throw;
    }
    // Checked only after the exchange returns, so a transport's exception reaches the caller
    // first.
    response.EndWork();
    response.CheckStatus();
}

void THttpClient::PumpNow() {
    if (Pump) {
        Pump();
    }
    // Read after Pump, so an Abort from inside it takes effect at once.
    if (aborted_) {
        throw EHttpAborted();
    }
}
