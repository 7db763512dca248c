#pragma once

// The hourglass for every window of the program while an object of this type
// lives, put back on every path out of the scope. The window's WM_SETCURSOR
// handler asks HourglassShown(), so the hourglass stays while the pointer
// moves; the controls' own handling asks their parent first.

#include <windows.h>

class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

bool HourglassShown();
HCURSOR HourglassCursor();
