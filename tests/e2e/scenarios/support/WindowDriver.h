#pragma once

// The program's window as the end-to-end scenarios drive it, the same for
// both windows; each test program has the driver of its own window beside it
// (Qt: QTest on the offscreen platform, tests/e2e/support/QtWindowDriver.cpp;
// Win32: messages to the real window, tests/e2e-win32/support/
// Win32WindowDriver.cpp). Controls go by their TControl names, texts are
// Windows-1252 as the program's own are, and what the program would show in
// a box goes to the handler of app/MessageBoxes.h that a scenario installs.
//
//   const std::unique_ptr<IWindowDriver> window = StartProgram(folders, urls);
//   window->Show();
//   window->Click(TControl::ButComprar);
//   window->Type(TControl::id, "demo"_ansi);

#include "app/FormHandlers.h"
#include "app/InstallationFlow.h"
#include "app/MessageBoxes.h"
#include "app/WindowLayout.h"
#include "service/ServiceUrls.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

enum class TCursor { Default, Hourglass, Other };

struct TBarState {
    int Position = 0;
    int Maximum = 0;
};

// Looks at the window for as long as it lives (IWindowDriver::Watch).
class IWindowWatch {
public:
    virtual ~IWindowWatch() = default;
};

class IWindowDriver {
public:
    virtual ~IWindowDriver() = default;

    // The program's flow: its HTTP client's limits before a run, its state after.
    virtual TInstallationFlow& Flow() = 0;

    // Shows the window on its welcome screen and lets it take its first events.
    virtual void Show() = 0;
    // Types the text into the edit key by key, as the keyboard does.
    virtual void Type(TControl edit, TAnsiStringView text) = 0;
    // Clicks the button; returns when its handler has run ("Bajar Ficheros":
    // the whole run).
    virtual void Click(TControl button) = 0;
    // Presses Enter in the edit; returns when what it started has run.
    virtual void PressEnter(TControl edit) = 0;
    // Clicks the button from within a look (Watch), while a handler runs.
    virtual void ClickFromALook(TControl button) = 0;

    // Shown, on a window that is shown.
    virtual bool Visible(TControl control) const = 0;
    // The control's text as it stands, in Windows-1252.
    virtual TAnsiString Caption(TControl control) const = 0;
    // Whether the control shows the program's text as this window shows the
    // program's texts (its line breaks, its blanks).
    virtual bool ShowsCaption(TControl control, TAnsiStringView text) const = 0;
    // The control that has the keyboard focus.
    virtual bool Focused(TControl control) const = 0;
    virtual bool Bold(TControl control) const = 0;
    virtual TBarState Bar() const = 0;
    virtual TCursor Cursor() const = 0;

    // Calls look each time the running handler lets the window's events
    // through (while a step waits on the flow's worker), and after each move
    // of the bar, from within the move: every position the run gives the
    // bar is seen, the extraction's batches too. A look may look again at
    // what it saw before.
    [[nodiscard]] virtual std::unique_ptr<IWindowWatch> Watch(std::function<void()> look) = 0;

    // A picture of the window, and of a box with the message, for a person to
    // look at (the build's screens/ folder); the Win32 driver keeps none (its
    // window's pictures come from app_win32_tests).
    virtual void SaveScreen(std::string_view name) = 0;
    virtual void SaveMessageBox(const TShownMessage& message, std::string_view name) = 0;
};

// The program with its window and flow, the user's folders as given, the
// service at the URLs; the window not shown yet.
std::unique_ptr<IWindowDriver> StartProgram(TStartFolders folders, TServiceUrls urls);
