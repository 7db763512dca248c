#pragma once

// What the installation flow needs of a window: its controls by name, the
// progress bar, the boxes, the cursor, the event pump and the end of the
// program. The Qt window and the Win32 window each implement it in a few lines
// per method; the flow never sees a widget. Texts are Windows-1252 and break
// lines with "\r", as the window's code keeps them.
//
// The archive component's three questions (overwrite, password, failure) are
// part of the view too: the flow hands the view to its archive component.

#include "app/WindowLayout.h"
#include "archive/ZFEvents.h"

#include <chrono>
#include <string>
#include <string_view>

class IInstallationView : public IZFPrompts {
public:
    // A label's or button's caption, or the window's title.
    virtual void SetCaption(TControl control, std::string_view ansi) = 0;
    // The text the user typed into an edit of the sign-in panel.
    virtual std::string EditText(TControl edit) const = 0;
    virtual void SetVisible(TControl control, bool visible) = 0;
    virtual void SetBold(TControl control) = 0;

    // ProgressBar1's range and position.
    virtual void SetBarRange(int minimum, int maximum) = 0;
    virtual void SetBarPosition(int position) = 0;

    // A modal message box: the text, no icon, one "OK", the program's title;
    // returns when the user has closed it. Text is shown as plain text.
    virtual void ShowMessage(std::string_view ansi) = 0;
    // The error box for an exception that left a handler (UTF-8, with its
    // full stop already added): error icon, one "OK", the program's title.
    virtual void ShowErrorBox(std::string_view utf8) = 0;

    // The hourglass for every window of the program, or the default cursor.
    virtual void SetHourglass(bool on) = 0;
    // Processes the window's pending events until none is left.
    virtual void ProcessMessages() = 0;
    // Processes the window's events, first waiting for one when none is
    // pending; returns early when WakeUp is called meanwhile.
    virtual void WaitForEvents() = 0;
    // The same, but waits no longer than atMost for an event.
    virtual void WaitForEventsAtMost(std::chrono::milliseconds atMost) = 0;
    // Makes a waiting WaitForEvents return. Safe from any thread: a worker
    // calls it when it has something for the window's thread.
    virtual void WakeUp() = 0;
    // Closes the window, which ends the program once the running handler has
    // returned.
    virtual void CloseWindow() = 0;
    // Closes the window and asks the program to end.
    virtual void Terminate() = 0;

    // A handler of the window has run, after its error box if it had one.
    virtual void OnHandlerRan(std::string_view name) = 0;
};
