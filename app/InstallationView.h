#pragma once

// What a window offers the flow's handlers (app/FormHandlers.h): its controls
// by name, the progress bar, the boxes, the cursor, its event loop and the end
// of the program. The Qt window and the Win32 window each implement it in a
// few lines per method; the handlers never see a widget. Texts are
// Windows-1252 (TAnsiString) and break lines with "\r", as the window's code
// keeps them.
//
// The archive component's three questions (overwrite, password, failure) are
// part of the window too: the handlers hand them on to the flow.

#include "app/ViewThread.h"
#include "app/WindowLayout.h"
#include "archive/ZFEvents.h"
#include "platform/AnsiString.h"

#include <functional>
#include <string_view>

class IInstallationView : public IZFPrompts, public IViewThread {
public:
    // A label's or button's caption, or the window's title.
    virtual void SetCaption(TControl control, TAnsiStringView text) = 0;
    // The text the user typed into an edit of the sign-in panel.
    virtual TAnsiString EditText(TControl edit) const = 0;
    virtual void SetVisible(TControl control, bool visible) = 0;
    virtual void SetBold(TControl control) = 0;

    // ProgressBar1's range and position.
    virtual void SetBarRange(int minimum, int maximum) = 0;
    virtual void SetBarPosition(int position) = 0;

    // A modal message box: the text, no icon, one "OK", the program's title;
    // returns when the user has closed it. Text is shown as plain text.
    virtual void ShowMessage(TAnsiStringView text) = 0;
    // The error box for an exception that left a handler (UTF-8, with its
    // full stop already added): error icon, one "OK", the program's title.
    virtual void ShowErrorBox(std::string_view utf8) = 0;

    // The hourglass for every window of the program, or the default cursor.
    virtual void SetHourglass(bool on) = 0;
    // Closes the window, which ends the program once the running handler has
    // returned.
    virtual void CloseWindow() = 0;
    // Closes the window and asks the program to end.
    virtual void Terminate() = 0;

    // A handler of the window has run, after its error box if it had one.
    virtual void OnHandlerRan(std::string_view name) = 0;

    // Runs one handler guarded by the error box, then reports it ran.
    void RunHandler(const char* name, const std::function<void()>& handler);
};
