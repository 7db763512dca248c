#include "app/win32/Skin.h"

#include "app/WindowColours.h"
#include "app/win32/ControlText.h"
#include "app/win32/Win32Error.h"
#include "app/win32/WindowDlls.h"
#include "platform/WideTextWindows.h"

#include <commctrl.h>
#include <uxtheme.h>

namespace {

constexpr TSkinColours SkinColours{
    .Window = RGB(0xec, 0xe9, 0xd8),
    .WindowText = RGB(0x00, 0x00, 0x00),
    .Panel = RGB(0xe3, 0xdf, 0xca),
    .PanelBorder = RGB(0xa5, 0x9c, 0x7b),
    .Edit = RGB(0xff, 0xff, 0xff),
    .EditText = RGB(0x00, 0x00, 0x00),
    .BarBackground = RGB(0xff, 0xff, 0xff),
    // A flat bar cannot show the style sheet's gradient: its middle colour.
    .BarChunk = RGB(0x56, 0xb6, 0x47),
    .ButtonTop = RGB(0xfe, 0xfd, 0xf8),
    .ButtonBottom = RGB(0xdd, 0xd5, 0xb8),
    .HotTop = RGB(0xff, 0xff, 0xff),
    .HotBottom = RGB(0xeb, 0xe4, 0xc8),
    .PressedTop = RGB(0xd6, 0xce, 0xb0),
    .PressedBottom = RGB(0xf2, 0xee, 0xdf),
    .ButtonText = RGB(0x00, 0x00, 0x00),
    .ButtonBorder = RGB(0x8f, 0x84, 0x63),
    .HotBorder = RGB(0xc2, 0x8a, 0x2c),
    .DefaultBorder = RGB(0x6e, 0x65, 0x4a),
};

// The system's colours in the skin's shapes: flat buttons, every border in
// the colour of the text it surrounds, the highlight for the focus and the
// bar.
TSkinColours SystemColours() {
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF buttonText = GetSysColor(COLOR_BTNTEXT);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    return TSkinColours{
        .System = true,
        .Window = window,
        .WindowText = text,
        .Panel = window,
        .PanelBorder = text,
        .Edit = window,
        .EditText = text,
        .BarBackground = window,
        .BarChunk = highlight,
        .ButtonTop = face,
        .ButtonBottom = face,
        .HotTop = face,
        .HotBottom = face,
        .PressedTop = highlight,
        .PressedBottom = highlight,
        .ButtonText = buttonText,
        .ButtonBorder = buttonText,
        .HotBorder = highlight,
        .DefaultBorder = buttonText,
    };
}

TRgb RgbOf(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

constexpr int ButtonRadius = 4;
constexpr int PanelRadius = 5;

TBrushHandle SolidBrush(COLORREF colour) {
    return TBrushHandle(CheckedHandle(CreateSolidBrush(colour), "CreateSolidBrush"));
}

// TRIVERTEX channels are 16 bits wide, so each 8-bit value moves into the high byte: 0xfe becomes
// 0xfe00.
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
    // PS_INSIDEFRAME keeps a 2-pixel line within rect; an ordinary pen would be centred on the
    // edge and spill over it.
    const TPenHandle pen(CheckedHandle(CreatePen(PS_INSIDEFRAME, width, colour), "CreatePen"));
    // Declared after the pen so that it is destroyed first: a pen should not be deleted while a DC
    // still has it selected.
    const TSelectedObject selectedPen(dc, pen.get());
    // RoundRect also fills its inside with the current brush; the hollow one leaves the gradient
    // visible.
    const TSelectedObject hollow(dc, GetStockObject(HOLLOW_BRUSH));
    RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, 2 * radius, 2 * radius);
}

// Fills the rounded shape inside rect with a vertical gradient.
void FillRounded(HDC dc, const RECT& rect, int radius, COLORREF top, COLORREF bottom) {
    // The corner arguments are the ellipse's full width and height, hence twice the radius. The
    // extra pixel makes up for the region ending short of its right and bottom edges.
    const TGdiHandle<HRGN> shape(CreateRoundRectRgn(rect.left, rect.top, rect.right + 1,
                                                    rect.bottom + 1, 2 * radius, 2 * radius));
    // The saved state confines the clip to this fill, so the border and caption drawn later are
    // not cut. RGN_AND only narrows the clip already set. If no region could be made, the fill is
    // square.
    SaveDC(dc);
    if (shape) {
        ExtSelectClipRgn(dc, shape.get(), RGN_AND);
    }
    FillVertical(dc, rect, top, bottom);
    RestoreDC(dc, -1);
}

} // namespace

bool SystemAsksForItsColours() {
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof contrast;
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
        (contrast.dwFlags & HCF_HIGHCONTRASTON)) {
        return true;
    }
    return IsDark(RgbOf(GetSysColor(COLOR_WINDOW)));
}

TSkin::TSkin() : colours_(SystemAsksForItsColours() ? SystemColours() : SkinColours) {
    MakeBrushes();
}

bool TSkin::Update() {
    const TSkinColours colours = SystemAsksForItsColours() ? SystemColours() : SkinColours;
    if (colours == colours_) {
        return false;
    }
    colours_ = colours;
    MakeBrushes();
    return true;
}

void TSkin::MakeBrushes() {
    window_ = SolidBrush(colours_.Window);
    panel_ = SolidBrush(colours_.Panel);
    edit_ = SolidBrush(colours_.Edit);
}

COLORREF TSkin::TextColour(TTextColour layout, TControlKind kind) const {
    if (!colours_.System) {
        const TRgb rgb = ::RgbOf(layout);
        return RGB(rgb.Red, rgb.Green, rgb.Blue);
    }
    switch (kind) {
    case TControlKind::PushButton:
        return colours_.ButtonText;
    case TControlKind::Edit:
        return colours_.EditText;
    default:
        return colours_.WindowText;
    }
}

void TSkin::DrawButton(const DRAWITEMSTRUCT& item, const TButtonLook& look) const {
    HDC dc = item.hDC;
    const RECT& rect = item.rcItem;
    const bool pressed = item.itemState & ODS_SELECTED;
    const bool focused = item.itemState & ODS_FOCUS;
    const TSkinColours& c = colours_;
    FillRect(dc, rect, look.ParentBackground);
    FillRounded(dc, rect, ButtonRadius,
                pressed    ? c.PressedTop
                : look.Hot ? c.HotTop
                           : c.ButtonTop,
                pressed    ? c.PressedBottom
                : look.Hot ? c.HotBottom
                           : c.ButtonBottom);
    const COLORREF border = look.Hot || focused ? c.HotBorder
                            : look.IsDefault    ? c.DefaultBorder
                                                : c.ButtonBorder;
    // With the system's colours the focus shows as clearly as the default.
    const int width = look.IsDefault || (c.System && (focused || look.Hot)) ? 2 : 1;
    DrawRoundedBorder(dc, rect, ButtonRadius, border, width);

    const TSelectedObject font(dc, look.Font);
    SetBkMode(dc, TRANSPARENT);
    // Pressed, the system's button shows the highlight, and its text with it.
    SetTextColor(dc, pressed && c.System ? GetSysColor(COLOR_HIGHLIGHTTEXT) : look.TextColour);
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
    const TBrushHandle border = SolidBrush(GetFocus() == edit ? colours_.HotBorder
                                           : colours_.System  ? colours_.EditText
                                                              : colours_.ButtonBorder);
    FrameRect(dc, &outer, border.get());
    ReleaseDC(edit, dc);
}

void TSkin::PaintPanel(HWND panel, HDC dc) const {
    RECT rect;
    GetClientRect(panel, &rect);
    FillRect(dc, rect, colours_.Window);
    FillRounded(dc, rect, PanelRadius, colours_.Panel, colours_.Panel);
    DrawRoundedBorder(dc, rect, PanelRadius, colours_.PanelBorder, 1);
}

void TSkin::PaintWindow(HWND window, HDC dc) const {
    RECT rect;
    GetClientRect(window, &rect);
    ::FillRect(dc, &rect, window_.get());
}

void TSkin::StyleProgressBar(HWND bar) const {
    // A visual style would draw its own colours over these; a blank name
    // matches no style, where an empty one may still give the default.
    Uxtheme().SetWindowTheme(bar, L" ", L" ");
    SendMessageW(bar, PBM_SETBKCOLOR, 0, static_cast<LPARAM>(colours_.BarBackground));
    SendMessageW(bar, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(colours_.BarChunk));
}
