/*
 * Counts how often each colour occurs, takes the commonest as the background and returns the
 * highest contrast ratio that a pixel has with it.
 */
#include "tests/common/TextContrast.h"

#include <map>
#include <tuple>

double TextContrast(std::span<const TRgb> pixels) {
    if (pixels.empty()) {
        return 1;
    }
    std::map<std::tuple<int, int, int>, int> counts;
    TRgb background = pixels.front();
    int most = 0;
    for (const TRgb& pixel : pixels) {
        const int count = ++counts[{pixel.Red, pixel.Green, pixel.Blue}];
        // Strictly greater, so on a tie the colour that reached the count first stays the
        // background.
        if (count > most) {
            most = count;
            background = pixel;
        }
    }
    double contrast = 1;
    for (const TRgb& pixel : pixels) {
        contrast = std::max(contrast, ContrastRatio(pixel, background));
    }
    return contrast;
}
