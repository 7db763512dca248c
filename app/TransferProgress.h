#pragma once

// What the HTTP client's progress events show: the progress bar's maximum and
// position and the size label's text, counted in units of 1000 bytes ("KB").
// The window applies each change to its controls; a value left empty leaves
// that control as it is.

#include "platform/AnsiString.h"

#include <cstdint>
#include <optional>

struct TProgressChange {
    std::optional<std::int32_t> Maximum;
    std::optional<std::int32_t> Position;
    std::optional<TAnsiString> SizeText;
};

class TTransferProgress {
public:
    // Before a body: the bar starts again, against the expected length (0 when
    // the response gives none).
    TProgressChange WorkBegin(std::int64_t expectedLength);
    // After each piece, with the body bytes so far.
    TProgressChange Work(std::int64_t count) const;
    // When the body has ended; the maximum stays.
    TProgressChange WorkEnd() const;

    std::int32_t Maximum() const { return maximum_; }

private:
    std::int32_t maximum_ = 0;
};
