#include "archive/SignatureSearch.h"

#include "archive/StreamIO.h"

#include <algorithm>

namespace {
constexpr std::int64_t SignatureLen = 4;
} // namespace

TSignatureSearch::TSignatureSearch(TStream& stream, std::uint32_t signature, std::size_t windowSize)
    : Stream(stream), Pattern{static_cast<std::uint8_t>(signature),
                              static_cast<std::uint8_t>(signature >> 8),
                              static_cast<std::uint8_t>(signature >> 16),
                              static_cast<std::uint8_t>(signature >> 24)},
      WindowSize(windowSize) {}

bool TSignatureSearch::Load(std::int64_t position) {
    if (Window.empty()) {
        // A file smaller than a window needs a window of its size only.
        const std::int64_t size = std::max<std::int64_t>(Stream.Size(), SignatureLen + 1);
        Window.resize(std::min(WindowSize, static_cast<std::size_t>(size)));
    }
    WindowStart = position;
    WindowLength = ReadAt(Stream, position, Window);
    return WindowLength > 0;
}

std::int64_t TSignatureSearch::Find(std::int64_t start) {
    start = std::max<std::int64_t>(start, 0);
    const bool cached =
        WindowLength > 0 && start >= WindowStart && start < WindowStart + WindowLength;
    if (!cached && !Load(start)) {
        return -1;
    }
    std::int64_t from = start - WindowStart;
    for (;;) {
        const auto end = Window.begin() + WindowLength;
        const auto hit = std::search(Window.begin() + from, end, Pattern.begin(), Pattern.end());
        if (hit != end) {
            return WindowStart + (hit - Window.begin());
        }
        // The next window starts 4 bytes before this one's end; stop when that
        // would not move forward.
        const std::int64_t next = WindowStart + WindowLength - SignatureLen;
        if (next <= WindowStart) {
            return -1;
        }
        const std::int64_t carried = std::max<std::int64_t>(start, next);
        if (!Load(next)) {
            return -1;
        }
        from = carried - WindowStart;
    }
}
