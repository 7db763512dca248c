#pragma once

// The DPI of the screen a window lies on, and what depends on it. The
// per-monitor calls exist from Windows 10 1607 on; they are looked up in
// user32 (always loaded) at run time, and on an older Windows the system's
// DPI stands in for every screen's.

#include "app/WindowLayout.h"

#include <windows.h>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The DPI of the window's screen (96 is 100 %).
int WindowDpi(HWND window);

// The outer size of a window of the given styles whose client area is
// client, with the frame the system draws at dpi.
SIZE OuterSize(SIZE client, DWORD style, DWORD extendedStyle, int dpi);

// The client size of a window whose outer size is outer at 96 DPI, scaled:
// the layout's client area at the scale's DPI.
SIZE ScaledClientSize(SIZE outer, DWORD style, DWORD extendedStyle, TScale scale);

// The font of the system's message boxes at dpi.
LOGFONTW MessageFont(int dpi);
