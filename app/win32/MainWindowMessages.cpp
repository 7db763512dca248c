// The window procedures: each message goes to a named handler; a procedure
// itself only dispatches. No exception leaves a procedure: the click handlers
// run through RunHandler, the rest catch at the procedure's edge.
#include "app/win32/MainWindow.h"

#include "app/GuardedHandler.h"
#include "app/win32/Dpi.h"
#include "app/win32/Hourglass.h"
#include "app/win32/WindowDlls.h"

#include <commctrl.h>

#include <algorithm>

namespace {

TForm1* FormOf(HWND window) {
    return reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

} // namespace

LRESULT CALLBACK TForm1::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    TForm1* form = FormOf(window);
    if (!form) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    RunGuarded([&] { result = form->HandleMessage(window, message, wParam, lParam); },
               [form](std::string_view utf8) { form->ShowErrorBox(utf8); });
    return result;
}

// The panel paints itself and hands what its controls report to the window.
LRESULT CALLBACK TForm1::PanelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return SendMessageW(GetParent(panel), message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers the whole panel
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(panel, &paint);
        if (TForm1* form = FormOf(GetParent(panel))) {
            form->skin_.PaintPanel(panel, dc);
        }
        EndPaint(panel, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        if (TForm1* form = FormOf(GetParent(panel))) {
            form->skin_.PaintPanel(panel, reinterpret_cast<HDC>(wParam));
        }
        return 0;
    default:
        return DefWindowProcW(panel, message, wParam, lParam);
    }
}

// The skin shows the button under the pointer lit up.
LRESULT CALLBACK TForm1::ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self) {
    auto* form = reinterpret_cast<TForm1*>(self);
    if (message == WM_SETFOCUS) {
        form->NoteFocus(button);
    }
    if (message == WM_MOUSEMOVE && form->hot_ != button) {
        TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, button, 0};
        TrackMouseEvent(&leave);
        form->SetHot(button, true);
    } else if (message == WM_MOUSELEAVE) {
        form->SetHot(button, false);
    }
    return Comctl32().DefSubclassProc(button, message, wParam, lParam);
}

// The skin's thin border instead of the system's sunken one.
LRESULT CALLBACK TForm1::EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
    switch (message) {
    case WM_NCPAINT:
        reinterpret_cast<TForm1*>(self)->skin_.DrawEditBorder(edit);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        if (message == WM_SETFOCUS) {
            reinterpret_cast<TForm1*>(self)->NoteFocus(edit);
        }
        const LRESULT result = Comctl32().DefSubclassProc(edit, message, wParam, lParam);
        RedrawWindow(edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return result;
    }
    default:
        return Comctl32().DefSubclassProc(edit, message, wParam, lParam);
    }
}

LRESULT TForm1::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case DM_GETDEFID:
        return DefaultButton();
    case WM_SETCURSOR:
        if (OnSetCursor(reinterpret_cast<HWND>(wParam))) {
            return TRUE;
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_DRAWITEM:
        OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_ERASEBKGND:
        skin_.PaintWindow(window, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PRINTCLIENT:
        skin_.PaintWindow(window, reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        OnSystemColoursChanged();
        break;
    case WM_DPICHANGED:
        OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_ACTIVATE:
        // The system would put the focus on the window itself.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam) && RestoreFocus()) {
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (RestoreFocus()) {
            return 0;
        }
        break;
    case WM_CLOSE:
        Close();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TForm1::NoteFocus(HWND control) {
    lastFocused_ = control;
}

namespace {

// Shown within its window, whether the window itself shows yet or not.
bool ShownWithin(HWND window, HWND control) {
    for (HWND inner = control; inner && inner != window; inner = GetParent(inner)) {
        if (!(GetWindowLongPtrW(inner, GWL_STYLE) & WS_VISIBLE)) {
            return false;
        }
    }
    return control != nullptr;
}

} // namespace

// As a screen comes, its main control takes the focus; within a screen the
// focus stays where the user put it, unless it went with a hidden control
// (Windows leaves it there, and Tab would go on from it to hidden ones).
// While the window is not active the control takes it on activation.
void TForm1::FocusScreensControl() {
    HWND target = nullptr;
    for (TControl control : ScreenFocus) {
        if (ShownWithin(Handle(), ControlOf(control))) {
            target = ControlOf(control);
            break;
        }
    }
    const bool active = GetActiveWindow() == Handle();
    HWND focused = active ? GetFocus() : lastFocused_;
    const bool lost = !focused || !IsChild(Handle(), focused) || !ShownWithin(Handle(), focused);
    if (target && (target != screenFocus_ || lost)) {
        NoteFocus(target);
        if (active) {
            SetFocus(target);
        }
    }
    screenFocus_ = target;
}

// A control that has gone, or that is hidden or disabled now, does not take
// the focus: the system's choice stands.
bool TForm1::RestoreFocus() {
    if (!lastFocused_ || !IsWindow(lastFocused_) || !IsChild(Handle(), lastFocused_) ||
        !IsWindowVisible(lastFocused_) || !IsWindowEnabled(lastFocused_)) {
        return false;
    }
    SetFocus(lastFocused_);
    return true;
}

void TForm1::OnCommand(int controlId, int notification) {
    if (notification != BN_CLICKED) {
        return;
    }
    // Escape: the dialog manager asks for the window's cancel, which is
    // "Cerrar".
    if (controlId == IDCANCEL) {
        RunHandler("BitBtn1Click", [this] { BitBtn1Click(); });
        return;
    }
    switch (ControlWithId(controlId)) {
    case TControl::ButComprar:
        RunHandler("ButComprarClick", [this] { ButComprarClick(); });
        break;
    case TControl::BotControl:
        RunHandler("BotControlClick", [this] { BotControlClick(); });
        break;
    case TControl::BitBtn1:
        RunHandler("BitBtn1Click", [this] { BitBtn1Click(); });
        break;
    default:
        break;
    }
}

// Enter clicks the focused push button, as on any Windows window; elsewhere
// it clicks "Bajar Ficheros" while the panel is shown.
LRESULT TForm1::DefaultButton() const {
    HWND focus = GetFocus();
    if (IsPushButton(focus)) {
        return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
    }
    for (const TControlLayout& row : WindowLayout) {
        if (row.DefaultButton && IsWindowVisible(ControlOf(row.Parent))) {
            return MAKELRESULT(ControlIdOf(row.Control), DC_HASDEFID);
        }
    }
    return 0;
}

bool TForm1::IsPushButton(HWND control) const {
    const TControl named = ControlWithId(GetDlgCtrlID(control));
    return control && named != TControl::Form1 && ControlOf(named) == control &&
           LayoutOf(named).Kind == TControlKind::PushButton;
}

// The hourglass over every control while a wait lasts; otherwise the
// hand-point over the push buttons. The controls ask their parent first.
bool TForm1::OnSetCursor(HWND under) {
    if (HourglassShown()) {
        SetCursor(HourglassCursor());
        return true;
    }
    if (IsPushButton(under)) {
        SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
        return true;
    }
    return false;
}

// Labels lie on their parent's surface, the edits on their own; each text
// takes its colour from the same scheme as its background.
LRESULT TForm1::OnCtlColor(HDC dc, HWND control) {
    const TControlLayout& row = LayoutOf(ControlWithId(GetDlgCtrlID(control)));
    const TSkinColours& colours = skin_.Colours();
    SetTextColor(dc, skin_.TextColour(row.Colour, row.Kind));
    if (row.Kind == TControlKind::Edit) {
        SetBkColor(dc, colours.Edit);
        return reinterpret_cast<LRESULT>(skin_.EditBrush());
    }
    const bool onPanel = GetParent(control) == PanelControl;
    SetBkColor(dc, onPanel ? colours.Panel : colours.Window);
    return reinterpret_cast<LRESULT>(onPanel ? skin_.PanelBrush() : skin_.WindowBrush());
}

void TForm1::OnDrawItem(const DRAWITEMSTRUCT& item) {
    const TControlLayout& row = LayoutOf(ControlWithId(static_cast<int>(item.CtlID)));
    const bool onPanel = row.Parent == TControl::PanelControl;
    const TButtonLook look{FontOf(row.Control), skin_.TextColour(row.Colour, row.Kind),
                           onPanel ? skin_.Colours().Panel : skin_.Colours().Window,
                           row.DefaultButton, item.hwndItem == hot_};
    skin_.DrawButton(item, look);
}

// The system's colours or its high-contrast setting changed: the window
// draws again in the scheme it asks for now.
void TForm1::OnSystemColoursChanged() {
    if (!skin_.Update()) {
        return;
    }
    skin_.StyleProgressBar(ProgressBar1);
    RedrawWindow(Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TForm1::SetHot(HWND button, bool hot) {
    HWND previous = hot_;
    hot_ = hot ? button : (hot_ == button ? nullptr : hot_);
    for (HWND changed : {previous, hot_}) {
        if (changed) {
            InvalidateRect(changed, nullptr, FALSE);
        }
    }
}

// Widening the window stretches the size label and the progress bar.
void TForm1::OnSize() {
    PlaceStretched();
    ShowUncovered();
}
