#pragma once

// How a request of the HTTP client ends when it does not succeed. The texts
// are for developers only: every caller shows its own message to the user.

#include <stdexcept>
#include <string>

enum class THttpFailure {
    Setup,          // libcurl refused a handle or an option
    Connect,        // the host was not resolved or the connection was refused
    ConnectTimeout, // the connection attempt passed the connect limit
    Certificate,    // the server's certificate or host name could not be verified
    Transfer,       // the connection broke, or the body ended before its length
    Status,         // the final status was not 2xx (redirects included)
};

// A failed request.
class EHttpError : public std::runtime_error {
public:
    EHttpError(THttpFailure failure, const std::string& message, int status = 0)
        : std::runtime_error(message), failure_(failure), status_(status) {}

    THttpFailure Failure() const noexcept { return failure_; }
    // The final status for THttpFailure::Status; 0 otherwise.
    int Status() const noexcept { return status_; }

private:
    THttpFailure failure_;
    int status_;
};

// A request ended because the program is closing. Not a failure: the caller
// shows nothing and stops what it was doing.
class EHttpAborted : public std::runtime_error {
public:
    EHttpAborted() : std::runtime_error("request aborted") {}
};
