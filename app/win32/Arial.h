#pragma once

#include "app/win32/Handles.h"

// Arial with the given character height in pixels (the font's em height, not
// its cell height), Windows-1252 character set.
TFontHandle MakeArial(int pixels, bool bold = false);
