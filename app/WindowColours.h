#pragma once

// How well a text stands out from its background, as WCAG 2.x measures it:
// the relative luminance of each sRGB colour, and the ratio
// (lighter + 0.05) / (darker + 0.05), from 1 (none) to 21 (black on white).
// Both windows judge by it whether the system's own colours ask for a dark
// surface; a text needs MinimumTextContrast against what it is drawn on.

#include "app/WindowLayout.h"

#include <algorithm>
#include <cmath>

inline constexpr double MinimumTextContrast = 4.5;

inline double RelativeLuminance(TRgb colour) {
    const auto linear = [](unsigned char channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red) + 0.7152 * linear(colour.Green) +
           0.0722 * linear(colour.Blue);
}

inline double ContrastRatio(TRgb first, TRgb second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// A surface on which white text reads better than black.
inline bool IsDark(TRgb surface) {
    return ContrastRatio(surface, TRgb{0xff, 0xff, 0xff}) >
           ContrastRatio(surface, TRgb{0x00, 0x00, 0x00});
}
