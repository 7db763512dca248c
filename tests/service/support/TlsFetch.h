#pragma once

// What one request over TLS got: the page, or how it failed and the client's
// words for it.

#include "service/HttpClient.h"

#include <optional>
#include <string>

struct TTlsOutcome {
    std::string Page;
    std::optional<THttpFailure> Failure;
    std::string Reason;
};

inline TTlsOutcome FetchOverTls(const std::string& url) {
    THttpClient client;
    TMemorySink sink;
    TTlsOutcome outcome;
    try {
        client.Get(url, sink);
    } catch (const EHttpError& error) {
        outcome.Failure = error.Failure();
        outcome.Reason = error.what();
    }
    outcome.Page = sink.Data();
    return outcome;
}

// openssl s_server's status page ends so; it has no Content-Length and ends
// when the server closes.
inline constexpr std::string_view StatusPageEnd = "</HTML>\r\n\r\n";
