#pragma once

// The window's skin, drawn by the window itself: warm button-face surfaces,
// soft borders, gradient buttons with rounded corners, a green bar. The same
// look as the Qt window's style sheet (app/qt/skin/Sendara.qss).
//
// Texts and their backgrounds come from one source: the skin's colours with
// the layout's text colours, or, where the system asks for its own colours
// (high contrast, or a dark window colour), the system's for every surface,
// border and text, so that each text stands out from what it is drawn on.

#include "app/WindowLayout.h"
#include "app/win32/Handles.h"

// The colours of one scheme.
struct TSkinColours {
    bool System = false; // the system's colours; the layout's text colours do not hold
    COLORREF Window;     // the window's surface, and the labels' texts on it
    COLORREF WindowText;
    COLORREF Panel; // the sign-in panel's surface
    COLORREF PanelBorder;
    COLORREF Edit; // an edit's surface, and what is typed into it
    COLORREF EditText;
    COLORREF BarBackground;
    COLORREF BarChunk;
    COLORREF ButtonTop; // a button's gradient, plain, under the pointer, pressed
    COLORREF ButtonBottom;
    COLORREF HotTop;
    COLORREF HotBottom;
    COLORREF PressedTop;
    COLORREF PressedBottom;
    COLORREF ButtonText;
    COLORREF ButtonBorder;
    COLORREF HotBorder; // under the pointer or with the focus
    COLORREF DefaultBorder;

    bool operator==(const TSkinColours&) const = default;
};

// True when the system asks for its own colours: high contrast is on, or its
// window colour is dark (white text reads better on it than black).
bool SystemAsksForItsColours();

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
    // The scheme the system asks for now.
    TSkin();

    // Takes the scheme the system asks for now, with the system's current
    // colours; true when any colour changed.
    bool Update();
    const TSkinColours& Colours() const { return colours_; }

    HBRUSH WindowBrush() const { return window_.get(); }
    HBRUSH PanelBrush() const { return panel_.get(); }
    HBRUSH EditBrush() const { return edit_.get(); }

    // The colour of a text of the layout on a surface of the given kind: the
    // layout's with the skin, the system's for that surface otherwise.
    COLORREF TextColour(TTextColour layout, TControlKind kind) const;

    void DrawButton(const DRAWITEMSTRUCT& item, const TButtonLook& look) const;
    // An edit's thin border, in the focus colour while it has the focus.
    void DrawEditBorder(HWND edit) const;
    // The panel's surface and its rounded border.
    void PaintPanel(HWND panel, HDC dc) const;
    void PaintWindow(HWND window, HDC dc) const;
    // The bar's colours, drawn without the system's visual style.
    void StyleProgressBar(HWND bar) const;

private:
    void MakeBrushes();

    TSkinColours colours_;
    TBrushHandle window_;
    TBrushHandle panel_;
    TBrushHandle edit_;
};
