/*
 * Decides from request header values and a file's validators whether to answer with the whole
 * file, one byte range, 416 or 304, and writes the matching header lines. NotModified and
 * AnswerRange work independently of each other on the same TValidators. The answer from
 * AnswerRange then formats its own lines through TRangeAnswer::Fields, which must be given the
 * same size. Nothing here opens the file or keeps state between calls, so the caller supplies the
 * size and current validators.
 */
#include "tools/demo-service/StaticRange.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <optional>

namespace demo {
namespace {

// Accepts nothing but a complete unsigned decimal: from_chars takes no sign or leading blank, and
// the end check rejects trailing text, so "12x", an empty text and a value above 64 bits all give
// nullopt.
std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool IfRangeMatches(std::string_view ifRange, const TValidators& validators) {
    ifRange = Trimmed(ifRange);
    // Without an If-Range value the range applies unconditionally.
    if (ifRange.empty()) {
        return true;
    }
    // A quote or W/ marks an ETag; anything else is taken as a date and compared as text, so the
    // same moment written differently does not match.
    if (ifRange.front() == '"' || ifRange.starts_with("W/")) {
        return ifRange == validators.ETag; // strong comparison
    }
    return ifRange == validators.LastModified;
}

} // namespace

std::string HttpDate(std::time_t seconds) {
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Fixed English names, because strftime would take them from the locale.
    static constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", Days[utc.tm_wday],
                  utc.tm_mday, Months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    return text;
}

namespace {

// An HTTP date (the IMF-fixdate form) as seconds since 1970.
std::optional<std::time_t> ReadHttpDate(std::string_view text) {
    std::tm utc{};
    const std::string copy(Trimmed(text));
    const char* end = ::strptime(copy.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &utc);
    if (end == nullptr || *end != '\0') {
        return std::nullopt;
    }
    // timegm reads the fields as UTC; mktime would shift them by the local time zone.
    return ::timegm(&utc);
}

// An ETag without its weakness mark, for the weak comparison.
std::string_view Opaque(std::string_view tag) {
    tag = Trimmed(tag);
    if (tag.starts_with("W/")) {
        tag.remove_prefix(2);
    }
    return tag;
}

} // namespace

bool NotModified(std::string_view ifNoneMatch, std::string_view ifModifiedSince,
                 const TValidators& validators) {
    // A given If-None-Match decides alone: when no tag matches, the answer is false and
    // If-Modified-Since is not consulted.
    if (!Trimmed(ifNoneMatch).empty()) {
        if (Trimmed(ifNoneMatch) == "*") {
            return true;
        }
        for (std::string_view rest = ifNoneMatch; !rest.empty();) {
            const std::size_t comma = rest.find(',');
            if (Opaque(rest.substr(0, comma)) == Opaque(validators.ETag)) {
                return true;
            }
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        }
        return false;
    }
    const auto since = ReadHttpDate(ifModifiedSince);
    const auto modified = ReadHttpDate(validators.LastModified);
    return since && modified && *modified <= *since;
}

std::string NotModifiedFields(const TValidators& validators) {
    return "ETag: " + validators.ETag + "\r\nLast-Modified: " + validators.LastModified + "\r\n";
}

std::string TRangeAnswer::Fields(const TValidators& validators, std::uint64_t size) const {
    std::string fields = "Accept-Ranges: bytes\r\nETag: " + validators.ETag +
                         "\r\nLast-Modified: " + validators.LastModified + "\r\n";
    if (Status == 206) {
        fields += "Content-Range: bytes " + std::to_string(First) + "-" + std::to_string(Last) +
                  "/" + std::to_string(size) + "\r\n";
    } else if (Status == 416) {
        fields += "Content-Range: bytes */" + std::to_string(size) + "\r\n";
    }
    return fields;
}

TRangeAnswer AnswerRange(std::string_view range, std::string_view ifRange,
                         const TValidators& validators, std::uint64_t size) {
    range = Trimmed(range);
    constexpr std::string_view Unit = "bytes=";
    if (!range.starts_with(Unit) || !IfRangeMatches(ifRange, validators)) {
        return {};
    }
    range.remove_prefix(Unit.size());
    const auto dash = range.find('-');
    if (dash == std::string_view::npos || range.find(',') != std::string_view::npos) {
        return {};
    }
    const std::string_view firstText = Trimmed(range.substr(0, dash));
    const std::string_view lastText = Trimmed(range.substr(dash + 1));
    const auto first = Number(firstText);
    const auto last = Number(lastText);
    if (firstText.empty()) { // "-K": the last K bytes
        // "-0" asks for no bytes and gets 416, while a count that cannot be parsed, as in
        // "bytes=-", gets the whole file.
        if (!last || *last == 0) {
            return last ? TRangeAnswer{416} : TRangeAnswer{};
        }
        if (size == 0) {
            return {416};
        }
        // For 1000 bytes, "-200" gives 800-999 and "-5000" gives 0-999.
        return {206, *last >= size ? 0 : size - *last, size - 1};
    }
    if (!first || (!lastText.empty() && (!last || *last < *first))) {
        return {};
    }
    // This also catches an empty file, so size - 1 below cannot wrap around.
    if (*first >= size) {
        return {416};
    }
    // For 1000 bytes, "500-" gives 500-999 and "900-5000" is cut to 900-999.
    return {206, *first, lastText.empty() || *last >= size ? size - 1 : *last};
}

} // namespace demo
