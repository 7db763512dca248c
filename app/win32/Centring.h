#pragma once

#include <windows.h>

// Moves a top-level window to the middle of its screen's work area, keeping
// its title bar on a screen lower than the window.
void CentreOnWorkArea(HWND window);
