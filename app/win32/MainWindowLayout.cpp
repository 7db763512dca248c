// The window's controls, made from the layout table (app/WindowLayout.h) and
// placed at the window's scale.
#include "app/win32/MainWindow.h"

#include "app/WindowTexts.h"
#include "app/win32/ControlText.h"
#include "app/win32/Dpi.h"
#include "app/win32/ResourceIds.h"
#include "app/win32/Win32Error.h"
#include "app/win32/WindowDlls.h"
#include "platform/WideTextWindows.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr const wchar_t* PanelClassName = L"TPanel";
constexpr int FirstControlId = 1000;

// The window's own controls, then the panel's.
constexpr TControl Parents[] = {TControl::Form1, TControl::PanelControl};

// A label without a fixed size fits its caption. The stored sizes are those
// Windows measured with Arial; where the font at hand needs a pixel more, the
// label grows rather than cut off the caption's end.
void FitToCaption(HWND label, HFONT font, bool wordWrap) {
    RECT bounds;
    GetWindowRect(label, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const std::wstring caption = platform::WideFromAnsi(ControlText(label));
    HDC dc = GetDC(label);
    RECT needed{0, 0, width, 0};
    {
        const TSelectedObject selected(dc, font);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &needed,
                  DT_CALCRECT | DT_NOPREFIX | (wordWrap ? DT_WORDBREAK : DT_SINGLELINE));
    }
    ReleaseDC(label, dc);
    SetWindowPos(label, nullptr, 0, 0, std::max<int>(width, needed.right),
                 std::max<int>(height, needed.bottom), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Windows stacks a parent's children in the order they are made, the first on
// top; the dialog manager tabs through them in that order, and a screen
// reader reads them in it and names an edit after the text just before it.
// So a parent's controls are made from the front to the back. On the window:
// those that Tab reaches in their tab order, with the labels, the image and
// the bar right behind the panel, which covers them on the sign-in screen, in
// reading order. On the panel, where nothing overlaps, the layout's order,
// which is its reading order and its tab order, each edit's label just
// before it.
std::vector<TControl> FrontToBack(TControl parent) {
    if (LayoutOf(parent).Kind == TControlKind::Panel) {
        return ChildrenOf(parent);
    }
    std::vector<TControl> order;
    for (TControl control : InTabOrder(parent)) {
        order.push_back(control);
        if (LayoutOf(control).Kind == TControlKind::Panel) {
            const std::vector<TControl> behind = BehindThePanelInReadingOrder();
            order.insert(order.end(), behind.begin(), behind.end());
        }
    }
    return order;
}

} // namespace

int ControlIdOf(TControl control) {
    return FirstControlId + static_cast<int>(IndexOf(control));
}

TControl ControlWithId(int controlId) {
    const int index = controlId - FirstControlId;
    return index > 0 && index < static_cast<int>(ControlCount) ? static_cast<TControl>(index)
                                                               : TControl::Form1;
}

void TForm1::RegisterClasses(HINSTANCE instance) {
    WNDCLASSEXW window{};
    window.cbSize = sizeof window;
    window.lpfnWndProc = WindowProcedure;
    window.hInstance = instance;
    window.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SHORTCUT));
    window.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    window.lpszClassName = ClassName;
    WNDCLASSEXW panel = window;
    panel.lpfnWndProc = PanelProcedure;
    panel.hIcon = nullptr;
    panel.lpszClassName = PanelClassName;
    for (const WNDCLASSEXW& windowClass : {window, panel}) {
        WNDCLASSEXW known{};
        known.cbSize = sizeof known;
        if (!GetClassInfoExW(instance, windowClass.lpszClassName, &known)) {
            CheckWin32(RegisterClassExW(&windowClass) != 0, "RegisterClassExW");
        }
    }
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    CheckWin32(Comctl32().InitCommonControlsEx(&controls), "InitCommonControlsEx");
}

namespace {

constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD FormExtendedStyle = WS_EX_CONTROLPARENT;

SIZE StoredOuterSize() {
    const TBounds& form = LayoutOf(TControl::Form1).Bounds;
    return SIZE{form.Width, form.Height};
}

} // namespace

TForm1::TForm1(HINSTANCE instance) : instance_(instance) {
    RegisterClasses(instance);
    // The stored outer size is for 96 DPI; once the window knows its screen,
    // its client area is scaled to that screen's DPI, and the frame is the
    // one the system draws there.
    const SIZE stored = StoredOuterSize();
    window_.reset(CheckedHandle(
        CreateWindowExW(FormExtendedStyle, ClassName,
                        platform::WideFromAnsi(LayoutOf(TControl::Form1).Caption).c_str(),
                        FormStyle, CW_USEDEFAULT, CW_USEDEFAULT, stored.cx, stored.cy, nullptr,
                        nullptr, instance, this),
        "CreateWindowExW"));
    dpi_ = WindowDpi(Handle());
    scale_ = FittedScale(dpi_, MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY));
    const SIZE outer = LayoutOuterSize();
    SetWindowPos(Handle(), nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    archivePrompts_ = TArchivePromptDialogs(Handle());
    taskbar_ = TTaskbarProgress(Handle());
    RECT client;
    GetClientRect(Handle(), &client);
    layoutClientWidth_ = client.right;
    icon_ = LoadShortcutIcon();
    CreateControls();
}

SIZE TForm1::LayoutOuterSize() const {
    return OuterSize(ScaledClientSize(StoredOuterSize(), FormStyle, FormExtendedStyle, scale_),
                     FormStyle, FormExtendedStyle, dpi_);
}

// The layout's scale at dpi on a screen: dpi's, or less where the window,
// with the frame drawn at dpi, would not fit the screen's work area (a scaled
// laptop screen).
TScale TForm1::FittedScale(int dpi, HMONITOR screen) const {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(screen, &monitor)) {
        return TScale(dpi);
    }
    const RECT& area = monitor.rcWork;
    const SIZE frame = OuterSize(SIZE{0, 0}, FormStyle, FormExtendedStyle, dpi);
    const SIZE layout = ScaledClientSize(StoredOuterSize(), FormStyle, FormExtendedStyle, TScale());
    return FittingScale(
        TScale(dpi), TBounds{0, 0, layout.cx, layout.cy},
        TBounds{0, 0, area.right - area.left - frame.cx, area.bottom - area.top - frame.cy});
}

// The icon at the image's size on this screen, from the largest picture of
// the icon that is not smaller, so it is never blown up from 32 pixels.
TIconHandle TForm1::LoadShortcutIcon() const {
    const int pixels = scale_(LayoutOf(TControl::ImageFin).Bounds.Width);
    return TIconHandle(static_cast<HICON>(
        LoadImageW(instance_, MAKEINTRESOURCEW(IDI_SHORTCUT), IMAGE_ICON, pixels, pixels, 0)));
}

// On a screen of another DPI: the size Windows suggests (or the layout's, at
// the smaller scale that fits that screen), the fonts made again at their
// new height, every control placed again.
void TForm1::OnDpiChanged(int dpi, const RECT& suggested) {
    dpi_ = dpi;
    const TScale scale = FittedScale(dpi, MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
    layoutClientWidth_ =
        ScaledClientSize(StoredOuterSize(), FormStyle, FormExtendedStyle, scale).cx;
    ApplyLayout(scale);
    TIconHandle icon = LoadShortcutIcon();
    SendMessageW(ImageFin, STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
    icon_ = std::move(icon);
    PlaceControl(TControl::ImageFin);
    const SIZE outer = scale == TScale(dpi) ? SIZE{suggested.right - suggested.left,
                                                   suggested.bottom - suggested.top}
                                            : LayoutOuterSize();
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, outer.cx, outer.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The messages that destroying the window sends find no window object any
// more: its members are going.
TForm1::~TForm1() {
    SetWindowLongPtrW(Handle(), GWLP_USERDATA, 0);
}

void TForm1::CreateControls() {
    for (const TControlLayout& row : WindowLayout) {
        bounds_[IndexOf(row.Control)] = row.Bounds;
    }
    controls_[IndexOf(TControl::Form1)] = Handle();
    for (TControl parent : Parents) {
        for (TControl control : FrontToBack(parent)) {
            controls_[IndexOf(control)] = CreateControl(LayoutOf(control));
            Member(control) = controls_[IndexOf(control)];
        }
    }
    ApplyLayout(scale_);
    for (const TControlLayout& row : WindowLayout) {
        shown_[IndexOf(row.Control)] = row.Visible;
    }
    ShowUncovered();
}

// A control that the shown panel covers whole is hidden too, so that no
// screen reader reads it; it shows again as the flow asked once the panel
// goes or the window grows wider than the panel.
void TForm1::ShowUncovered() {
    if (!PanelControl) {
        return; // the window is still being made
    }
    const bool panelShown = shown_[IndexOf(TControl::PanelControl)];
    RECT panel{};
    GetWindowRect(PanelControl, &panel);
    for (const TControlLayout& row : WindowLayout) {
        if (row.Kind == TControlKind::Window) {
            continue;
        }
        HWND control = ControlOf(row.Control);
        RECT bounds{};
        GetWindowRect(control, &bounds);
        RECT both{};
        const bool covered = panelShown && LiesBehindThePanel(row.Control) &&
                             IntersectRect(&both, &panel, &bounds) && EqualRect(&both, &bounds);
        const bool show = shown_[IndexOf(row.Control)] && !covered;
        if (show != static_cast<bool>(GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE)) {
            ShowWindow(control, show ? SW_SHOW : SW_HIDE);
        }
    }
}

// Made hidden, at its place; its font comes when the layout is applied.
HWND TForm1::CreateControl(const TControlLayout& row) {
    switch (row.Kind) {
    case TControlKind::Label:
        // Labels show their caption as it is: no "&" mnemonics.
        return CreateWindowChild(row, L"STATIC",
                                 SS_NOPREFIX | (row.Centred    ? SS_CENTER
                                                : row.WordWrap ? SS_LEFT
                                                               : SS_LEFTNOWORDWRAP));
    case TControlKind::Image: {
        HWND image = CreateWindowChild(row, L"STATIC", SS_ICON);
        SendMessageW(image, STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
        return image;
    }
    case TControlKind::ProgressBar: {
        HWND bar = CreateWindowChild(row, PROGRESS_CLASSW, PBS_SMOOTH | WS_BORDER);
        SendMessageW(bar, PBM_SETRANGE32, 0, 100);
        skin_.StyleProgressBar(bar);
        return bar;
    }
    case TControlKind::PushButton: {
        // The skin draws the buttons; the window gives each its font and colour.
        HWND button = CreateWindowChild(row, L"BUTTON", BS_OWNERDRAW | WS_TABSTOP);
        CheckWin32(Comctl32().SetWindowSubclass(button, ButtonProcedure, 0,
                                                reinterpret_cast<DWORD_PTR>(this)),
                   "SetWindowSubclass");
        return button;
    }
    case TControlKind::Edit: {
        // The edits have no length limit; the skin draws their border.
        HWND edit = CreateWindowChild(row, L"EDIT",
                                      ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER |
                                          (row.Password ? ES_PASSWORD : 0));
        SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
        CheckWin32(
            Comctl32().SetWindowSubclass(edit, EditProcedure, 0, reinterpret_cast<DWORD_PTR>(this)),
            "SetWindowSubclass");
        return edit;
    }
    case TControlKind::Panel:
        return CreateWindowChild(row, PanelClassName, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
    case TControlKind::Window:
        break;
    }
    throw std::logic_error("the window is not a control of itself");
}

HWND TForm1::CreateWindowChild(const TControlLayout& row, const wchar_t* className, DWORD style,
                               DWORD extendedStyle) {
    const TBounds bounds = scale_(bounds_[IndexOf(row.Control)]);
    // A control without a caption of its own carries its accessible name as
    // its text, which it does not draw and a screen reader reads.
    const TAnsiStringView text = row.Caption.empty() ? row.AccessibleName : row.Caption;
    return CheckedHandle(
        CreateWindowExW(extendedStyle, className, platform::WideFromAnsi(WithCrLf(text)).c_str(),
                        WS_CHILD | WS_CLIPSIBLINGS | style, bounds.Left, bounds.Top, bounds.Width,
                        bounds.Height, ControlOf(row.Parent),
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlIdOf(row.Control))),
                        instance_, nullptr),
        "CreateWindowExW");
}

HWND& TForm1::Member(TControl control) {
    static constexpr std::pair<TControl, HWND TForm1::*> Members[] = {
        {TControl::LabelNota, &TForm1::LabelNota},
        {TControl::lblSize, &TForm1::lblSize},
        {TControl::ImageFin, &TForm1::ImageFin},
        {TControl::Labelfin2, &TForm1::Labelfin2},
        {TControl::LabelNota2, &TForm1::LabelNota2},
        {TControl::ProgressBar1, &TForm1::ProgressBar1},
        {TControl::ButBajarZip, &TForm1::ButBajarZip},
        {TControl::PanelControl, &TForm1::PanelControl},
        {TControl::BitBtn1, &TForm1::BitBtn1},
        {TControl::ButComprar, &TForm1::ButComprar},
        {TControl::Label1, &TForm1::Label1},
        {TControl::IdLabel, &TForm1::IdLabel},
        {TControl::id, &TForm1::id},
        {TControl::ConLabel, &TForm1::ConLabel},
        {TControl::con, &TForm1::con},
        {TControl::Label6, &TForm1::Label6},
        {TControl::EditPersona, &TForm1::EditPersona},
        {TControl::BotControl, &TForm1::BotControl},
    };
    static_assert(std::size(Members) == ControlCount - 1, "a control of the layout has no member");
    for (const auto& [named, member] : Members) {
        if (named == control) {
            return this->*member;
        }
    }
    throw std::logic_error("a control of the layout has no member");
}

// The font a control draws with: its layout's, bold once SetBold made it so.
// Images and bars draw no text.
HFONT TForm1::FontOf(TControl control) {
    const TControlLayout& row = LayoutOf(control);
    if (row.Kind == TControlKind::Image || row.Kind == TControlKind::ProgressBar) {
        return nullptr;
    }
    return fonts_.Get({row.Font.Pixels, row.Font.Bold || bold_[IndexOf(control)]});
}

// The fonts of the old scale go once no control uses them any more.
void TForm1::ApplyLayout(TScale scale) {
    TArialFonts previous = std::exchange(fonts_, TArialFonts(scale));
    scale_ = scale;
    for (const TControlLayout& row : WindowLayout) {
        if (row.Kind == TControlKind::Window) {
            continue;
        }
        if (HFONT font = FontOf(row.Control)) {
            SendMessageW(ControlOf(row.Control), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
        PlaceControl(row.Control);
    }
    PlaceStretched();
}

void TForm1::PlaceControl(TControl control) {
    const TBounds bounds = scale_(bounds_[IndexOf(control)]);
    HWND window = ControlOf(control);
    SetWindowPos(window, nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    const TControlLayout& row = LayoutOf(control);
    if (row.FitsCaption) {
        FitToCaption(window, FontOf(control), row.WordWrap);
    }
}

// The controls that stretch with the window take what its client area is
// wider than the layout's.
void TForm1::PlaceStretched() {
    RECT client;
    GetClientRect(Handle(), &client);
    const int extra = client.right - layoutClientWidth_;
    for (const TControlLayout& row : WindowLayout) {
        if (row.StretchesWithWidth && ControlOf(row.Control)) {
            const TBounds bounds = scale_(bounds_[IndexOf(row.Control)]);
            SetWindowPos(ControlOf(row.Control), nullptr, 0, 0, std::max(0, bounds.Width + extra),
                         bounds.Height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}
