#include "app/win32/WaitCursor.h"

namespace {

// Nested waits share the one hourglass; it goes when the outermost ends.
int waits = 0;

} // namespace

TWaitCursor::TWaitCursor() {
    ++waits;
    SetCursor(HourglassCursor());
}

TWaitCursor::~TWaitCursor() {
    if (--waits == 0)
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

bool HourglassShown() {
    return waits > 0;
}

HCURSOR HourglassCursor() {
    return LoadCursor(nullptr, IDC_WAIT);
}
