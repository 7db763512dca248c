#pragma once

// How the window's texts stand out on its picture, for tests of its colours.

#include "app/win32/MainWindow.h"

#include <string_view>

// Every text the window shows and nothing covers (labels, buttons, what is
// typed into the edits, the password's mask) stands out from what it is
// drawn on by at least WCAG's 4.5 : 1, measured on the screen's pixels.
void ExpectTextsContrast(TForm1& form, std::string_view screen);
