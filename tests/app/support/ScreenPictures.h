#pragma once

// The four screens of the window, each looked at in turn, and saved as PNG
// files in the build's screens/ folder, for a reviewer to compare with the
// window's layout; shared by the pictures at the screen's usual DPI, those at
// higher ones and those under other palettes.

#include "app/qt/MainWindow.h"

#include <QSize>
#include <functional>
#include <string_view>
#include <vector>

// Looks at the window on one screen ("welcome", "signin", ...).
using TScreenCheck = std::function<void(TForm1& form, std::string_view screen)>;

// Shows the welcome, sign-in (filled in), working and finished screens of a
// new window in turn and runs check on each; no box may have been shown.
void VisitTheFourScreens(const TScreenCheck& check);

// The same, saving each as <screen><suffix>.png before its check. Returns the
// pictures' sizes in that order.
std::vector<QSize> SaveTheFourScreens(std::string_view suffix, const TScreenCheck& check = {});
