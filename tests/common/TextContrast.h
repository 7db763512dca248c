#pragma once

// The contrast of a text with its background, read from the pixels of the
// area it is drawn in, for tests of how the windows draw their texts.

#include "app/WindowColours.h"

#include <span>

// The background is the area's commonest colour; the text is the colour
// that stands out most from it (the cores of its glyphs: anti-aliased edges
// lie between the two). 1 where nothing stands out: text drawn in its
// background's colour, or no text at all.
double TextContrast(std::span<const TRgb> pixels);
