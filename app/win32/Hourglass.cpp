/*
 * Keeps one flag for the whole program and changes the cursor at once when it is set.
 */
#include "app/win32/Hourglass.h"

namespace {

bool shown = false;

} // namespace

void SetHourglass(bool on) {
    shown = on;
    SetCursor(on ? HourglassCursor() : LoadCursor(nullptr, IDC_ARROW));
}

bool HourglassShown() {
    return shown;
}

HCURSOR HourglassCursor() {
    return LoadCursor(nullptr, IDC_WAIT);
}
