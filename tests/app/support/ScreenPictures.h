#pragma once

// The four screens of the window saved as PNG files in the build's screens/
// folder, for a reviewer to compare with the window's layout; shared by the
// pictures at the screen's usual DPI and those at higher ones.

#include <QSize>
#include <string_view>
#include <vector>

// Shows the welcome, sign-in (filled in), working and finished screens of a
// new window in turn and saves each as <screen><suffix>.png. Returns the
// pictures' sizes in that order; no box may have been shown.
std::vector<QSize> SaveTheFourScreens(std::string_view suffix);
