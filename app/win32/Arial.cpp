/*
 * Creates Arial fonts and keeps those of one scale for reuse.
 */
#include "app/win32/Arial.h"

#include "app/win32/Win32Error.h"

#include <string>

TFontHandle MakeArial(int pixels, bool bold) {
    // A negative height asks for the character height rather than the cell's.
    return TFontHandle(
        CheckedHandle(CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                  ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                                  std::wstring(FontFace.begin(), FontFace.end()).c_str()),
                      "CreateFontW"));
}

HFONT TArialFonts::Get(TFontLayout layout) {
    for (const auto& [made, font] : fonts_) {
        if (made == layout) {
            return font.get();
        }
    }
    const TFontLayout scaled = scale_(layout);
    // The key is the unscaled layout font, the one the search above compares. The set keeps
    // ownership of the handle it returns; when the vector grows, only the owners move, so handles
    // given out earlier stay valid.
    fonts_.emplace_back(layout, MakeArial(scaled.Pixels, scaled.Bold));
    return fonts_.back().second.get();
}
