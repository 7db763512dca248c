#pragma once

// The window's skin, drawn by the window itself: warm button-face surfaces,
// soft borders, gradient buttons with rounded corners, a green bar. The same
// look as the Qt window's style sheet (app/skin/Sendara.qss).

#include "app/win32/Handles.h"

namespace skin {

constexpr COLORREF WindowBackground = RGB(0xec, 0xe9, 0xd8);
constexpr COLORREF PanelBackground = RGB(0xe3, 0xdf, 0xca);
constexpr COLORREF PanelBorder = RGB(0xa5, 0x9c, 0x7b);
constexpr COLORREF EditBackground = RGB(0xff, 0xff, 0xff);
constexpr COLORREF BarBackground = RGB(0xff, 0xff, 0xff);
// A flat bar cannot show the style sheet's gradient: its middle colour.
constexpr COLORREF BarChunk = RGB(0x56, 0xb6, 0x47);
constexpr COLORREF Maroon = RGB(0x80, 0x00, 0x00);
constexpr COLORREF Black = RGB(0x00, 0x00, 0x00);

} // namespace skin

// How one push button is drawn.
struct TButtonLook {
    HFONT Font;
    COLORREF TextColour;
    COLORREF ParentBackground; // shows at the rounded corners
    bool IsDefault;            // the thicker border of the default button
    bool Hot;                  // the pointer is over it
};

class TSkin {
public:
    TSkin();

    HBRUSH WindowBrush() const { return window_.get(); }
    HBRUSH PanelBrush() const { return panel_.get(); }
    HBRUSH EditBrush() const { return edit_.get(); }

    void DrawButton(const DRAWITEMSTRUCT& item, const TButtonLook& look) const;
    // An edit's thin border, in the focus colour while it has the focus.
    void DrawEditBorder(HWND edit) const;
    // The panel's surface and its rounded border.
    void PaintPanel(HWND panel, HDC dc) const;
    void PaintWindow(HWND window, HDC dc) const;
    // The bar's colours, drawn without the system's visual style.
    static void StyleProgressBar(HWND bar);

private:
    TBrushHandle window_;
    TBrushHandle panel_;
    TBrushHandle edit_;
};
