#include "app/win32/Arial.h"

#include "app/win32/Win32Error.h"

TFontHandle MakeArial(int pixels, bool bold) {
    // A negative height asks for the character height rather than the cell's.
    return TFontHandle(
        CheckedHandle(CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                  ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial"),
                      "CreateFontW"));
}
