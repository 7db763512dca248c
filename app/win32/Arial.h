#pragma once

#include "app/WindowLayout.h"
#include "app/win32/Handles.h"

#include <utility>
#include <vector>

// Arial with the given character height in pixels (the font's em height, not
// its cell height), Windows-1252 character set.
TFontHandle MakeArial(int pixels, bool bold = false);

// The layout's fonts at one scale, each made once, when first asked for; they
// live as long as this set.
class TArialFonts {
public:
    explicit TArialFonts(TScale scale) : scale_(scale) {}

    // The font of a layout's 96-DPI font at this set's scale.
    HFONT Get(TFontLayout layout);

private:
    TScale scale_;
    std::vector<std::pair<TFontLayout, TFontHandle>> fonts_;
};
