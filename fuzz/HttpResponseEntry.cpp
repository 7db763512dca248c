/*
 * Drives one THttpResponse with fuzzed bytes and aborts when it breaks a promise about its output
 * or its progress events. The first byte selects FeedRaw, which goes through the parser, or
 * FeedLines, which calls the response directly. Both cut their data into pieces of the same step
 * size, and the checking sink and the work events watch what comes out. EHttpError is an accepted
 * end, after which the byte totals and cookies are still checked.
 */
#include "fuzz/HttpResponseEntry.h"

#include "service/HttpErrors.h"
#include "service/HttpResponseParser.h"

#include <cstdlib>
#include <string_view>

namespace {

// Checks every piece against the client's promises as it arrives.
class TCheckingSink final : public THttpSink {
public:
    void Write(std::span<const char> piece) override {
        if (piece.empty() || piece.size() > THttpResponse::MaxPiece) {
            std::abort();
        }
        Total += piece.size();
    }
    std::size_t Total = 0;
};

void FeedRaw(THttpResponse& response, std::string_view rest, std::size_t step) {
    THttpResponseParser parser(response);
    while (!rest.empty() && !parser.Complete()) {
        const std::string_view piece = rest.substr(0, step);
        // Feed may report fewer bytes than it was given, but never more.
        if (parser.Feed(piece) > piece.size()) {
            std::abort();
        }
        rest.remove_prefix(piece.size());
    }
    parser.FeedEnd();
    if (!parser.Complete()) {
        std::abort(); // FeedEnd either completes the response or throws
    }
}

void FeedLines(THttpResponse& response, std::string_view rest, std::size_t step) {
    while (!rest.empty()) {
        const auto feed = rest.find('\n');
        // The line keeps its line feed: "A: b\r\nC" gives "A: b\r\n", then "C" as a last line
        // without one.
        const std::string_view line =
            rest.substr(0, feed == std::string_view::npos ? rest.size() : feed + 1);
        rest.remove_prefix(line.size());
        response.HeaderLine(line);
        if (response.HeadComplete()) {
            break; // as libcurl does, the body starts after the final head
        }
    }
    while (!rest.empty()) {
        const std::string_view piece = rest.substr(0, step);
        response.BodyData(piece);
        rest.remove_prefix(piece.size());
    }
}

} // namespace

void FuzzHttpResponse(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    const bool lines = (data[0] & 1) != 0;
    // Steps run from 1 to 4700 bytes. A first byte of 5 has bit 0 set, so it picks lines, and 5 >>
    // 1 is 2, giving a step of 75.
    const std::size_t step = 1 + (data[0] >> 1) * 37;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    THttpWorkEvents events;
    int begun = 0;
    std::int64_t last = 0;
    events.OnWorkBegin = [&](TWorkMode, std::int64_t expected) {
        // begun is 1 while work is open and 0 otherwise, so a second begin before the end aborts.
        if (++begun != 1 || expected < 0) {
            std::abort();
        }
    };
    events.OnWork = [&](TWorkMode, std::int64_t count) {
        // Counts must rise strictly, starting above 0. last is not reset at a new begin, so this
        // holds over the whole response.
        if (begun != 1 || count <= last) {
            std::abort();
        }
        last = count;
    };
    events.OnWorkEnd = [&](TWorkMode) {
        if (begun-- != 1) {
            std::abort();
        }
    };
    static const THttpUrl url = ParseHttpUrl("http://fuzz.example/sendara/ficha2.php");
    THttpCookieJar cookies;
    TCheckingSink sink;
    THttpResponse response(url, sink, events, cookies);
    try {
        if (lines) {
            FeedLines(response, rest, step);
        } else {
            FeedRaw(response, rest, step);
        }
        response.EndWork();
        response.CheckStatus();
    } catch (const EHttpError&) {
        // CheckStatus throws after EndWork has already run, so this can be a second call. It must
        // not raise OnWorkEnd again, since begun would be 0 and the handler would abort.
        response.EndWork();
    }
    // The sink may get less than was received, but never more.
    if (sink.Total > static_cast<std::size_t>(response.Received())) {
        std::abort();
    }
    cookies.Header(url); // whatever the responses set must read back
}
