#pragma once

// The window's stored layout, one table that both windows walk (app/qt and
// app/win32): every control with its kind, parent, place and size, font,
// text colour, caption, stored visibility and tab order. Places, sizes and
// font heights are for 96 pixels per inch; a window scales them to its
// screen's DPI with TScale. No GUI library here.

#include "app/WindowTexts.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

// The window's controls, named as in the window's layout, in the window's
// control order (later ones lie in front of earlier ones where they
// overlap): the window itself, its own controls, then the panel's.
enum class TControl {
    Form1,
    LabelNota,
    lblSize,
    ImageFin,
    Labelfin2,
    LabelNota2,
    ProgressBar1,
    ButBajarZip,
    PanelControl,
    BitBtn1,
    ButComprar,
    Label1,
    IdLabel, // the label of the edit id
    id,
    ConLabel, // the label of the edit con
    con,
    Label6,
    EditPersona,
    BotControl,
};

inline constexpr std::size_t ControlCount = static_cast<std::size_t>(TControl::BotControl) + 1;

constexpr std::size_t IndexOf(TControl control) {
    return static_cast<std::size_t>(control);
}

enum class TControlKind { Window, Label, Image, ProgressBar, PushButton, Panel, Edit };

// Left, top within the parent's client area; width, height.
struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    constexpr int Right() const { return Left + Width; }
    constexpr int Bottom() const { return Top + Height; }
    constexpr bool operator==(const TBounds&) const = default;
};

// Every font of the window is Arial in the Windows-1252 character set.
inline constexpr std::string_view FontFace = "Arial";

struct TFontLayout {
    int Pixels = 13; // the character height, not the cell's
    bool Bold = false;

    constexpr bool operator==(const TFontLayout&) const = default;
};

inline constexpr TFontLayout WindowFont{13, false};

// The skin's text colour of a control; Default is black, the usual system
// text colour, given outright so that the skin's texts never take a colour
// from one source and their background from another. Where the window draws
// with the system's colours instead, every text takes the system's.
enum class TTextColour { Default, Maroon, Black };

struct TRgb {
    unsigned char Red;
    unsigned char Green;
    unsigned char Blue;
};

constexpr TRgb RgbOf(TTextColour colour) {
    return colour == TTextColour::Maroon ? TRgb{0x80, 0x00, 0x00} : TRgb{0x00, 0x00, 0x00};
}

struct TControlLayout {
    TControl Control = TControl::Form1;
    // The control's name: Qt's object name, and what a test reports.
    std::string_view Name = {};
    TControlKind Kind = TControlKind::Label;
    TControl Parent = TControl::Form1;
    // For the window itself, its outer size.
    TBounds Bounds = {};
    TFontLayout Font = WindowFont;
    TTextColour Colour = TTextColour::Default;
    TAnsiStringView Caption = {};
    bool Visible = false;
    // Tab order within the parent; -1 for a control that Tab never reaches.
    int TabOrder = -1;
    bool Centred = false;  // text centred
    bool WordWrap = false; // words wrap at the right edge
    // The label grows to fit its caption where the stored size is short for
    // the font at hand (the stored sizes are those Windows measured).
    bool FitsCaption = false;
    // The right edge keeps its distance from the window's right edge.
    bool StretchesWithWidth = false;
    bool Password = false;      // typed characters are shown masked
    bool DefaultButton = false; // Enter clicks it while its parent is shown
    // For an edit's own label, the edit: a screen reader names the edit
    // after it.
    TControl LabelOf = TControl::Form1;
    // What a screen reader calls a control that shows no text of its own.
    TAnsiStringView AccessibleName = {};
};

namespace layout_detail {

// An edit's own label lies 3 pixels above it, left edges aligned.
constexpr TBounds LabelAbove(TBounds edit, int width, int height) {
    return {edit.Left, edit.Top - 3 - height, width, height};
}

constexpr TBounds IdBounds{40, 120, 121, 24};
constexpr TBounds ConBounds{40, 162, 121, 24};
constexpr TFontLayout Arial11Bold{11, true};
constexpr TFontLayout Arial15{15, false};
constexpr TFontLayout Arial15Bold{15, true};

using enum TControl;
using enum TControlKind;
constexpr TTextColour Maroon = TTextColour::Maroon;
constexpr TTextColour Black = TTextColour::Black;

} // namespace layout_detail

// One row per control, in TControl's order.
inline constexpr std::array<TControlLayout, ControlCount> WindowLayout = [] {
    using namespace layout_detail;
    return std::array<TControlLayout, ControlCount>{{
        {.Control = Form1,
         .Name = "Form1",
         .Kind = Window,
         .Bounds = {0, 0, 550, 659},
         .Caption = texts::Form1Caption},

        // The labels and the image lie on the window's surface, behind every
        // other control.
        {.Control = LabelNota,
         .Name = "LabelNota",
         .Bounds = {16, 40, 505, 113},
         .Caption = texts::LabelNotaStored,
         .Visible = true,
         .Centred = true,
         .WordWrap = true},
        {.Control = lblSize,
         .Name = "lblSize",
         .Bounds = {96, 226, 320, 25},
         .Caption = texts::SizeUnknown,
         .Visible = true,
         .Centred = true,
         .StretchesWithWidth = true},
        {.Control = ImageFin, .Name = "ImageFin", .Kind = Image, .Bounds = {256, 408, 32, 32}},
        {.Control = Labelfin2,
         .Name = "Labelfin2",
         .Bounds = {248, 440, 50, 14},
         .Font = Arial11Bold,
         .Caption = texts::IconCaption,
         .Centred = true,
         .WordWrap = true,
         .FitsCaption = true},
        {.Control = LabelNota2,
         .Name = "LabelNota2",
         .Bounds = {24, 288, 505, 113},
         .Font = Arial15,
         .Centred = true,
         .WordWrap = true},

        {.Control = ProgressBar1,
         .Name = "ProgressBar1",
         .Kind = ProgressBar,
         .Bounds = {112, 256, 313, 20},
         .TabOrder = 0,
         .StretchesWithWidth = true,
         .AccessibleName = texts::ProgressName},
        {.Control = ButBajarZip,
         .Name = "ButBajarZip",
         .Kind = PushButton,
         .Bounds = {168, 160, 169, 33},
         .Font = Arial15Bold,
         .Colour = Maroon,
         .Caption = texts::Continue,
         .TabOrder = 1},
        // Stored outside the window; FormCreate moves it to PanelShownAt.
        {.Control = PanelControl,
         .Name = "PanelControl",
         .Kind = Panel,
         .Bounds = {-462, 106, 511, 321},
         .TabOrder = 2},
        {.Control = BitBtn1,
         .Name = "BitBtn1",
         .Kind = PushButton,
         .Bounds = {384, 528, 113, 33},
         .Font = Arial15,
         .Colour = Maroon,
         .Caption = texts::Close,
         .Visible = true,
         .TabOrder = 3},
        {.Control = ButComprar,
         .Name = "ButComprar",
         .Kind = PushButton,
         .Bounds = {176, 176, 169, 33},
         .Font = Arial15,
         .Colour = Maroon,
         .Caption = texts::Continue,
         .TabOrder = 4},

        // The sign-in panel's controls, within the panel.
        {.Control = Label1,
         .Name = "Label1",
         .Parent = PanelControl,
         .Bounds = {40, 72, 289, 16},
         .Colour = Maroon,
         .Caption = texts::SignInNote,
         .Visible = true,
         .FitsCaption = true},
        {.Control = IdLabel,
         .Name = "id.EditLabel",
         .Parent = PanelControl,
         .Bounds = LabelAbove(IdBounds, 69, 16),
         .Colour = Black,
         .Caption = texts::IdentifierLabel,
         .Visible = true,
         .FitsCaption = true,
         .LabelOf = id},
        {.Control = id,
         .Name = "id",
         .Kind = Edit,
         .Parent = PanelControl,
         .Bounds = IdBounds,
         .Colour = Black,
         .Visible = true,
         .TabOrder = 0},
        {.Control = ConLabel,
         .Name = "con.EditLabel",
         .Parent = PanelControl,
         .Bounds = LabelAbove(ConBounds, 66, 16),
         .Colour = Black,
         .Caption = texts::PasswordLabel,
         .Visible = true,
         .FitsCaption = true,
         .LabelOf = con},
        {.Control = con,
         .Name = "con",
         .Kind = Edit,
         .Parent = PanelControl,
         .Bounds = ConBounds,
         .Visible = true,
         .TabOrder = 1,
         .Password = true},
        {.Control = Label6,
         .Name = "Label6",
         .Parent = PanelControl,
         .Bounds = {40, 203, 395, 16},
         .Caption = texts::PersonNote,
         .Visible = true,
         .FitsCaption = true,
         .LabelOf = EditPersona},
        {.Control = EditPersona,
         .Name = "EditPersona",
         .Kind = Edit,
         .Parent = PanelControl,
         .Bounds = {40, 224, 257, 24},
         .Visible = true,
         .TabOrder = 2},
        {.Control = BotControl,
         .Name = "BotControl",
         .Kind = PushButton,
         .Parent = PanelControl,
         .Bounds = {352, 257, 121, 25},
         .Caption = texts::Download,
         .Visible = true,
         .TabOrder = 3,
         .DefaultButton = true},
    }};
}();

constexpr const TControlLayout& LayoutOf(TControl control) {
    return WindowLayout[IndexOf(control)];
}

// The control that takes the keyboard focus as a screen comes: the first of
// these that shows (the welcome screen's "Continuar", the sign-in panel's
// first edit, and "Cerrar" where nothing else is left).
inline constexpr std::array<TControl, 3> ScreenFocus = {TControl::ButComprar, TControl::id,
                                                        TControl::BitBtn1};

// Where FormCreate puts the sign-in panel.
inline constexpr TBounds PanelShownAt{10, 10, 511, 321};

// True for the controls that Tab reaches (the panel for its controls).
constexpr bool TakesFocus(TControlKind kind) {
    return kind == TControlKind::PushButton || kind == TControlKind::Edit ||
           kind == TControlKind::Panel;
}

// The controls of one parent that Tab reaches, in their tab order.
std::vector<TControl> InTabOrder(TControl parent);

// The controls of one parent in the layout's order.
std::vector<TControl> ChildrenOf(TControl parent);

// True for a control of the window that lies behind the sign-in panel in both
// windows' stacking: the labels, the image and the bar, which the shown panel
// covers where it lies over them.
constexpr bool LiesBehindThePanel(TControl control) {
    const TControlLayout& row = WindowLayout[static_cast<std::size_t>(control)];
    return row.Parent == TControl::Form1 && control != TControl::Form1 &&
           (row.Kind == TControlKind::Label || row.Kind == TControlKind::Image ||
            row.Kind == TControlKind::ProgressBar);
}

// Those controls in reading order, top to bottom: stacked right behind the
// panel in this order, a screen reader reads them so. None overlaps another.
std::vector<TControl> BehindThePanelInReadingOrder();

// The layout's values at a given number of pixels per inch: each edge's place
// is scaled and rounded, so controls that meet at 96 DPI meet at any DPI.
class TScale {
public:
    static constexpr int LayoutDpi = 96;

    constexpr explicit TScale(int dpi = LayoutDpi) : dpi_(dpi > 0 ? dpi : LayoutDpi) {}

    constexpr int Dpi() const { return dpi_; }
    constexpr int operator()(int pixels) const {
        const long long product = static_cast<long long>(pixels) * dpi_;
        // Rounded half away from zero, as Windows' MulDiv does.
        return static_cast<int>((product >= 0 ? product + LayoutDpi / 2 : product - LayoutDpi / 2) /
                                LayoutDpi);
    }
    constexpr TBounds operator()(const TBounds& bounds) const {
        const int left = (*this)(bounds.Left);
        const int top = (*this)(bounds.Top);
        return {left, top, (*this)(bounds.Right()) - left, (*this)(bounds.Bottom()) - top};
    }
    constexpr TFontLayout operator()(const TFontLayout& font) const {
        return {(*this)(font.Pixels), font.Bold};
    }
    constexpr bool operator==(const TScale&) const = default;

private:
    int dpi_;
};

// The largest scale, at most wanted, at which a window whose client area is
// `layout` at 96 DPI fits `room`, the client area that the screen's work area
// leaves it: a window is never larger than the work area, so every control
// stays on the screen. Never below a quarter of the layout's size.
TScale FittingScale(TScale wanted, TBounds layout, TBounds room);
