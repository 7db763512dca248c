#include "app/win32/MainWindow.h"

#include "app/WindowTexts.h"
#include "app/win32/Centring.h"
#include "app/win32/ControlText.h"
#include "app/win32/MessageBoxes.h"
#include "app/win32/MessagePump.h"

void TForm1::RunHandler(const char* name, const std::function<void()>& handler) {
    RunGuarded(handler);
    if (OnHandlerRan)
        OnHandlerRan(name);
}

void TForm1::ProcessPendingMessages() {
    ::ProcessPendingMessages(Handle());
}

void TForm1::SetCaption(HWND control, std::string_view ansi) {
    SetControlText(control, ansi);
}

void TForm1::FormCreate() {
    RECT outer;
    GetWindowRect(Handle(), &outer);
    SetWindowPos(Handle(), nullptr, 0, 0, 550, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetCaption(Handle(), texts::WindowCaption);
    SetWindowPos(PanelControl, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWelcomeScreen();
}

void TForm1::ShowWelcomeScreen() {
    ShowWindow(ButComprar, SW_SHOW);
    ShowWindow(ButBajarZip, SW_HIDE);
    SetCaption(LabelNota, texts::Welcome);
}

void TForm1::ButComprarClick() {
    ShowWindow(ProgressBar1, SW_SHOW);
    ShowWindow(PanelControl, SW_SHOW);
    SetCaption(LabelNota, texts::Downloading);
    ShowWindow(ButComprar, SW_HIDE);
    // The button that had the focus is gone: the panel's first edit takes it.
    SetFocus(id);
}

void TForm1::BotControlClick() {
    if (OnSignIn)
        OnSignIn();
}

void TForm1::BitBtn1Click() {
    Close();
}

void TForm1::ShowFinishedScreen() {
    ShowWindow(LabelNota2, SW_SHOW);
    SendMessageA(LabelNota, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Arial13Bold.get()), TRUE);
    SetCaption(LabelNota2, texts::Finished);
    ShowWindow(lblSize, SW_HIDE);
    ShowWindow(ProgressBar1, SW_HIDE);
    ShowWindow(ImageFin, SW_SHOW);
    ShowWindow(Labelfin2, SW_SHOW);
}

// The program ends with the window: what is waiting stops first, and the
// handler that waited returns to a loop that has been asked to end.
void TForm1::Close() {
    if (closing_)
        return;
    closing_ = true;
    if (OnClosing)
        OnClosing();
    ShowWindow(Handle(), SW_HIDE);
    PostQuitMessage(0);
}

void TForm1::Show() {
    CentreOnWorkArea(Handle());
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
}
