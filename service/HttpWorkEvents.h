#pragma once

// The HTTP client's progress events, raised for every response body it reads
// (error bodies included); none for a response without a body (status 204
// or 304, Content-Length 0). OnWorkBegin once before the first byte, with the
// Content-Length or 0; OnWork after each piece, with the body bytes so far;
// OnWorkEnd once when the body ends, also when reading it fails.

#include <cstdint>
#include <functional>

enum class TWorkMode { wmRead, wmWrite };

struct THttpWorkEvents {
    std::function<void(TWorkMode, std::int64_t expectedLength)> OnWorkBegin;
    std::function<void(TWorkMode, std::int64_t count)> OnWork;
    std::function<void(TWorkMode)> OnWorkEnd;
};
