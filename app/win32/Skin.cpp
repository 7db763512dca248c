#include "app/win32/Skin.h"

#include "app/win32/ControlText.h"
#include "app/win32/Win32Error.h"
#include "app/win32/WindowDlls.h"
#include "platform/Win32Text.h"

#include <commctrl.h>
#include <uxtheme.h>

namespace {

constexpr COLORREF ButtonTop = RGB(0xfe, 0xfd, 0xf8);
constexpr COLORREF ButtonBottom = RGB(0xdd, 0xd5, 0xb8);
constexpr COLORREF HotTop = RGB(0xff, 0xff, 0xff);
constexpr COLORREF HotBottom = RGB(0xeb, 0xe4, 0xc8);
constexpr COLORREF PressedTop = RGB(0xd6, 0xce, 0xb0);
constexpr COLORREF PressedBottom = RGB(0xf2, 0xee, 0xdf);
constexpr COLORREF ButtonBorder = RGB(0x8f, 0x84, 0x63);
constexpr COLORREF HotBorder = RGB(0xc2, 0x8a, 0x2c);
constexpr COLORREF DefaultBorder = RGB(0x6e, 0x65, 0x4a);

constexpr int ButtonRadius = 4;
constexpr int PanelRadius = 5;

TBrushHandle SolidBrush(COLORREF colour) {
    return TBrushHandle(CheckedHandle(CreateSolidBrush(colour), "CreateSolidBrush"));
}

TRIVERTEX Vertex(LONG x, LONG y, COLORREF colour) {
    return TRIVERTEX{x,
                     y,
                     static_cast<COLOR16>(GetRValue(colour) << 8),
                     static_cast<COLOR16>(GetGValue(colour) << 8),
                     static_cast<COLOR16>(GetBValue(colour) << 8),
                     0};
}

void FillVertical(HDC dc, const RECT& rect, COLORREF top, COLORREF bottom) {
    TRIVERTEX corners[] = {Vertex(rect.left, rect.top, top),
                           Vertex(rect.right, rect.bottom, bottom)};
    GRADIENT_RECT span{0, 1};
    Msimg32().GradientFill(dc, corners, 2, &span, 1, GRADIENT_FILL_RECT_V);
}

void FillRect(HDC dc, const RECT& rect, COLORREF colour) {
    const TBrushHandle brush = SolidBrush(colour);
    ::FillRect(dc, &rect, brush.get());
}

// A rounded outline of the given width inside rect.
void DrawRoundedBorder(HDC dc, RECT rect, int radius, COLORREF colour, int width) {
    const TPenHandle pen(CheckedHandle(CreatePen(PS_INSIDEFRAME, width, colour), "CreatePen"));
    const TSelectedObject selectedPen(dc, pen.get());
    const TSelectedObject hollow(dc, GetStockObject(HOLLOW_BRUSH));
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, 2 * radius, 2 * radius);
}

// Fills the rounded shape inside rect with a vertical gradient.
void FillRounded(HDC dc, const RECT& rect, int radius, COLORREF top, COLORREF bottom) {
    const TGdiHandle<HRGN> shape(CreateRoundRectRgn(rect.left, rect.top, rect.right + 1,
                                                    rect.bottom + 1, 2 * radius, 2 * radius));
    SaveDC(dc);
    if (shape) {
        ExtSelectClipRgn(dc, shape.get(), RGN_AND);
    }
    FillVertical(dc, rect, top, bottom);
    RestoreDC(dc, -1);
}

} // namespace

TSkin::TSkin()
    : window_(SolidBrush(skin::WindowBackground)), panel_(SolidBrush(skin::PanelBackground)),
      edit_(SolidBrush(skin::EditBackground)) {}

void TSkin::DrawButton(const DRAWITEMSTRUCT& item, const TButtonLook& look) const {
    HDC dc = item.hDC;
    const RECT& rect = item.rcItem;
    const bool pressed = item.itemState & ODS_SELECTED;
    const bool focused = item.itemState & ODS_FOCUS;
    FillRect(dc, rect, look.ParentBackground);
    FillRounded(dc, rect, ButtonRadius,
                pressed    ? PressedTop
                : look.Hot ? HotTop
                           : ButtonTop,
                pressed    ? PressedBottom
                : look.Hot ? HotBottom
                           : ButtonBottom);
    const COLORREF border = look.Hot || focused ? HotBorder
                            : look.IsDefault    ? DefaultBorder
                                                : ButtonBorder;
    DrawRoundedBorder(dc, rect, ButtonRadius, border, look.IsDefault ? 2 : 1);

    const TSelectedObject font(dc, look.Font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, look.TextColour);
    RECT text = rect;
    if (pressed) {
        OffsetRect(&text, 1, 1);
    }
    const std::wstring caption = platform::WideFromAnsi(ControlText(item.hwndItem));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TSkin::DrawEditBorder(HWND edit) const {
    HDC dc = GetWindowDC(edit);
    if (!dc) {
        return;
    }
    RECT outer;
    GetWindowRect(edit, &outer);
    OffsetRect(&outer, -outer.left, -outer.top);
    const TBrushHandle border = SolidBrush(GetFocus() == edit ? HotBorder : ButtonBorder);
    FrameRect(dc, &outer, border.get());
    ReleaseDC(edit, dc);
}

void TSkin::PaintPanel(HWND panel, HDC dc) const {
    RECT rect;
    GetClientRect(panel, &rect);
    FillRect(dc, rect, skin::WindowBackground);
    FillRounded(dc, rect, PanelRadius, skin::PanelBackground, skin::PanelBackground);
    DrawRoundedBorder(dc, rect, PanelRadius, skin::PanelBorder, 1);
}

void TSkin::PaintWindow(HWND window, HDC dc) const {
    RECT rect;
    GetClientRect(window, &rect);
    ::FillRect(dc, &rect, window_.get());
}

void TSkin::StyleProgressBar(HWND bar) {
    // A visual style would draw its own colours over these; a blank name
    // matches no style, where an empty one may still give the default.
    Uxtheme().SetWindowTheme(bar, L" ", L" ");
    SendMessageW(bar, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(skin::BarBackground));
    SendMessageW(bar, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(skin::BarChunk));
}
