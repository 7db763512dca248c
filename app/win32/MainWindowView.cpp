// The window as its handlers' view: each request of the handlers on the
// control it names.
#include "app/win32/MainWindow.h"

#include "app/MessageBoxes.h"
#include "app/win32/ControlText.h"
#include "app/win32/Hourglass.h"
#include "app/win32/MessagePump.h"
#include "app/win32/Win32Error.h"

#include <commctrl.h>

// controls_ and bold_ share the index that IndexOf gives, so both must keep the same order. The
// lookup itself checks nothing.
HWND TForm1::ControlOf(TControl control) const {
    return controls_[IndexOf(control)];
}

void TForm1::SetCaption(TControl control, TAnsiStringView text) {
    SetControlText(ControlOf(control), text);
}

TAnsiString TForm1::EditText(TControl edit) const {
    return ControlText(ControlOf(edit));
}

void TForm1::SetVisible(TControl control, bool visible) {
    shown_[IndexOf(control)] = visible;
    ShowUncovered();
    FocusScreensControl();
    // The bar goes when the run has ended: so does its progress on the
    // taskbar, and the window asks for the user.
    if (control == TControl::ProgressBar1 && !visible) {
        taskbar_.Clear();
        taskbar_.AskForAttention();
    }
}

void TForm1::SetBold(TControl control) {
    // The flag is stored before FontOf picks the font to send. WM_SETFONT hands over only the
    // handle, so that font must stay alive as long as the control uses it.
    bold_[IndexOf(control)] = true;
    SendMessageW(ControlOf(control), WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(control)), TRUE);
}

void TForm1::SetBarRange(int minimum, int maximum) {
    SendMessageW(ProgressBar1, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
    taskbar_.SetRange(minimum, maximum);
}

void TForm1::SetBarPosition(int position) {
    SendMessageW(ProgressBar1, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    taskbar_.SetPosition(position);
}

void TForm1::ShowMessage(TAnsiStringView text) {
    taskbar_.AskForAttention();
    ::ShowMessage(text);
}

void TForm1::ShowErrorBox(std::string_view utf8) {
    taskbar_.AskForAttention();
    ::ShowErrorBox(utf8);
}

void TForm1::SetHourglass(bool on) {
    ::SetHourglass(on);
}

void TForm1::ProcessMessages() {
    // Handlers run from in here, on top of the caller's stack: a click waiting in the queue can
    // start another handler before this call returns.
    ProcessPendingMessages(Handle());
}

void TForm1::WaitForEvents() {
    // Sleeps until something new reaches the queue, then drains it, so the thread uses no
    // processor time while idle.
    WaitMessage();
    ProcessPendingMessages(Handle());
}

void TForm1::WaitForEventsAtMost(std::chrono::milliseconds atMost) {
    // With no handles this is a timed wait on the queue alone. MWMO_INPUTAVAILABLE also ends it
    // for messages already seen but not yet removed. The result is ignored because pumping an
    // empty queue after a timeout does nothing. atMost must not be negative: as a DWORD, -1 is
    // INFINITE.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(atMost.count()), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
    ProcessPendingMessages(Handle());
}

// A message to the window, even a null one, ends a WaitMessage; posting is
// safe from any thread.
void TForm1::WakeUp() {
    PostMessageW(Handle(), WM_NULL, 0, 0);
}

void TForm1::CloseWindow() {
    Close();
}

// Closing the only window ends the message loop, once the running handler
// has returned.
void TForm1::Terminate() {
    Close();
}

void TForm1::OnHandlerRan(std::string_view name) {
    // Without a callback the notice is dropped.
    if (HandlerRan) {
        HandlerRan(name);
    }
}

TZFOverwriteAnswer TForm1::ConfirmOverwrite(const std::u16string& text) {
    taskbar_.AskForAttention();
    return archivePrompts_.ConfirmOverwrite(text);
}

bool TForm1::AskPassword(const std::u16string& caption, const std::u16string& prompt,
                         TAnsiString& password) {
    taskbar_.AskForAttention();
    return archivePrompts_.AskPassword(caption, prompt, password);
}

TZFFailureAnswer TForm1::ConfirmFailure(const std::u16string& text, bool withRetry) {
    taskbar_.AskForAttention();
    return archivePrompts_.ConfirmFailure(text, withRetry);
}
