#include "service/HttpRequestHead.h"

#include <string_view>

namespace {

constexpr std::string_view Accept =
    "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
constexpr std::string_view UserAgent = "Mozilla/3.0 (compatible; Indy Library)";

} // namespace

std::vector<std::string> RequestFieldLines(const THttpRequestSettings& settings,
                                           const std::string& cookie, const THttpRange* range,
                                           const THttpCondition* condition) {
    std::vector<std::string> lines;
    lines.push_back("User-Agent: " + std::string(UserAgent));
    if (!cookie.empty()) {
        lines.push_back("Cookie: " + cookie);
    }
    lines.push_back("Accept: " + std::string(Accept));
    if (!settings.CacheControl.empty()) {
        lines.push_back("Cache-control: " + settings.CacheControl);
    }
    if (!settings.Pragma.empty()) {
        lines.push_back("Pragma: " + settings.Pragma);
    }
    if (range != nullptr) {
        lines.push_back("Range: bytes=" + std::to_string(range->From) + "-");
        if (!range->IfRange.empty()) {
            lines.push_back("If-Range: " + range->IfRange);
        }
    }
    if (condition != nullptr) {
        if (!condition->IfNoneMatch.empty()) {
            lines.push_back("If-None-Match: " + condition->IfNoneMatch);
        }
        if (!condition->IfModifiedSince.empty()) {
            lines.push_back("If-Modified-Since: " + condition->IfModifiedSince);
        }
    }
    return lines;
}

// ProxyHead edits this result by position, relying on the four characters of "GET " and the
// closing empty line.
std::string RequestHead(const THttpUrl& url, const std::vector<std::string>& fieldLines) {
    std::string head = "GET " + url.Target + " HTTP/1.1\r\nHost: " + url.HostField + "\r\n";
    for (const std::string& line : fieldLines) {
        head += line + "\r\n";
    }
    return head + "\r\n";
}
