#pragma once

// A picture of a window's client area as the screen shows it, written as a
// PNG file by Windows' own imaging component. The window must lie whole on
// the screen, in front of every other.

#include <windows.h>

#include <filesystem>

// Returns the picture's size.
SIZE SaveClientPicture(HWND window, const std::filesystem::path& png);
