#pragma once

// The part of the HTTP client that each platform supplies: it sends one
// request and hands what comes back to the response, line by line and piece
// by piece, calling the client's PumpNow while it waits.
// HttpClientLinux.cpp (libcurl) and HttpClientWindows.cpp (Winsock and
// Schannel) implement it; the build picks one.

#include "service/HttpClient.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class THttpClient::TTransport {
public:
    TTransport(THttpClient& client, std::chrono::milliseconds connectLimit);
    ~TTransport();
    TTransport(const TTransport&) = delete;
    TTransport& operator=(const TTransport&) = delete;

    // Sends the GET for url with the field lines that follow "Host", and
    // feeds the response until its body is complete. Throws EHttpError for a
    // failed connection or transfer (not for the status: the client checks
    // that), EHttpAborted after Abort, and what the response's handlers throw.
    void Exchange(const THttpUrl& url, const std::vector<std::string>& fieldLines,
                  THttpResponse& response);

private:
    struct TState;
    THttpClient& client_;
    std::unique_ptr<TState> state_;
};
