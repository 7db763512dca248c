#pragma once

// What a request says besides its request line and "Host": the same fields,
// values and order whichever transport sends them.

#include "service/HttpUrl.h"

#include <cstdint>
#include <string>
#include <vector>

// The values of the request's Pragma and Cache-Control fields. Empty until
// set; once set they stay for every later request.
struct THttpRequestSettings {
    std::string Pragma;
    std::string CacheControl;
};

// The rest of a body, from its byte From, as long as the body is still the
// one that IfRange (an ETag or an HTTP date) names.
struct THttpRange {
    std::int64_t From = 0;
    std::string IfRange;
};

// The body only if it is no longer the one these validators name (RFC 9110,
// section 13.1): "If-None-Match" with an ETag, "If-Modified-Since" with an
// HTTP date; each left out when empty. A server answers 304 when it is.
struct THttpCondition {
    std::string IfNoneMatch{};
    std::string IfModifiedSince{};
};

// The header lines that follow "Host", each "Name: value" without a line
// break: "User-Agent", "Cookie" when cookie is not empty, "Accept",
// "Cache-control" and "Pragma" when they have values, "Range" and
// "If-Range" when a range is asked for, and the condition's fields.
std::vector<std::string> RequestFieldLines(const THttpRequestSettings& settings,
                                           const std::string& cookie,
                                           const THttpRange* range = nullptr,
                                           const THttpCondition* condition = nullptr);

// The whole head of a GET: request line, "Host", the field lines, empty line.
std::string RequestHead(const THttpUrl& url, const std::vector<std::string>& fieldLines);
