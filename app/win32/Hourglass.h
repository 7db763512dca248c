#pragma once

// The hourglass for every window of the program, on or off. The window's
// WM_SETCURSOR handler asks HourglassShown(), so the hourglass stays while the
// pointer moves; the controls' own handling asks their parent first. (The
// flow's THourglass turns it on for a scope and off on every path out.)

#include <windows.h>

void SetHourglass(bool on);
bool HourglassShown();
HCURSOR HourglassCursor();
