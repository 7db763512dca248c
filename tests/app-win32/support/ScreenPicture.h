#pragma once

// A picture of a window's client area as the screen shows it, written as a
// PNG file by Windows' own imaging component. The window must lie whole on
// the screen, in front of every other.

#include "app/WindowLayout.h"

#include <windows.h>

#include <filesystem>
#include <vector>

// The client area's pixels, top-down rows of 32-bit BGRX.
struct TClientPicture {
    SIZE Size{};
    std::vector<BYTE> Pixels;

    TRgb At(int x, int y) const {
        const BYTE* pixel = &Pixels[(static_cast<size_t>(y) * Size.cx + x) * 4];
        return {pixel[2], pixel[1], pixel[0]};
    }
};

TClientPicture TakeClientPicture(HWND window);

// Returns the picture's size.
SIZE SaveClientPicture(HWND window, const std::filesystem::path& png);
