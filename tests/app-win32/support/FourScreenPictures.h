#pragma once

// The window's four screens saved as PNG files in the build's screens/
// folder, beside the Qt window's, for a reviewer to compare with the window's
// layout; shared by the pictures at the screen's usual DPI and at higher ones.

#include "app/win32/MainWindow.h"

#include <functional>
#include <string_view>

// Looks at the window on one screen ("welcome", "signin", ...).
using TScreenCheck = std::function<void(TForm1& form, std::string_view screen)>;

// Shows the welcome, sign-in (filled in), working and finished screens of a
// new window in turn and saves each as win32-<screen><suffix>.png, each the
// size of the window's client area, then runs check on it; no box may have
// been shown.
void SaveTheFourScreens(std::string_view suffix, const TScreenCheck& check = {});
