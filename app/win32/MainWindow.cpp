#include "app/win32/MainWindow.h"

#include "app/win32/Centring.h"
#include "app/win32/ControlText.h"

void TForm1::FormCreate() {
    RECT outer;
    GetWindowRect(Handle(), &outer);
    SetWindowPos(Handle(), nullptr, 0, 0, LayoutOuterSize().cx, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    bounds_[IndexOf(TControl::PanelControl)] = PanelShownAt;
    PlaceControl(TControl::PanelControl);
    RunAttached(Handlers.FormCreate);
}

void TForm1::ButComprarClick() {
    RunAttached(Handlers.ButComprarClick);
}

void TForm1::BotControlClick() {
    RunAttached(Handlers.BotControlClick);
}

void TForm1::BitBtn1Click() {
    RunAttached(Handlers.BitBtn1Click);
}

// The program ends with the window: what is waiting stops first, and the
// handler that waited returns to a loop that has been asked to end.
void TForm1::Close() {
    if (closing_) {
        return;
    }
    closing_ = true;
    RunAttached(Handlers.WindowClosing);
    ShowWindow(Handle(), SW_HIDE);
    PostQuitMessage(0);
}

void TForm1::Show() {
    CentreOnWorkArea(Handle());
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
}
