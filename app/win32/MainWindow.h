#pragma once

// TForm1 on Windows: the program's only window and its four screens
// (welcome, sign-in, working, finished), made of Win32 controls at the
// window's stored positions, sizes, fonts and colours, and drawn with the
// program's skin. It is the installation flow's view (app/InstallationView.h);
// what its handlers do is the flow's (app/InstallationFlow.h), which the
// program attaches through Handlers (app/WindowProgram.h).
//
// Public surface:
// - The controls, as public handles named as in the window's layout:
//   LabelNota, lblSize, ImageFin, Labelfin2, LabelNota2, ProgressBar1,
//   ButBajarZip, PanelControl, BitBtn1, ButComprar and, on the panel,
//   Label1, id (its label IdLabel), con (ConLabel), Label6, EditPersona,
//   BotControl. Each control's id (GetDlgCtrlID) is ControlIdOf its TControl.
//   Their places, sizes, fonts and captions are the layout table's
//   (app/WindowLayout.h), scaled to the window's DPI.
// - FormCreate (the window's part, then Handlers.FormCreate), and the clicks
//   ButComprarClick, BotControlClick (also Enter in an edit of the panel)
//   and BitBtn1Click, each run through RunHandler, which turns an escaping
//   exception into the error box and then tells HandlerRan.
// - The keyboard: as each screen comes its main control takes the focus
//   (ScreenFocus); Enter clicks the focused button, or "Bajar Ficheros" in
//   the panel; Escape is "Cerrar".
// - Outside the window: the taskbar button follows the bar, and flashes when
//   a box, a question or the finished screen comes after a run while the
//   window is not in front (Taskbar()).
// - Close(): what "Cerrar", Escape, the close box and the flow's CloseWindow
//   and Terminate do: Handlers.WindowClosing first (it aborts what is waiting),
//   then the window goes and the message loop is asked to end.

#include "app/InstallationView.h"
#include "app/WindowHandlers.h"
#include "app/WindowLayout.h"
#include "app/win32/ArchivePromptDialogs.h"
#include "app/win32/Arial.h"
#include "app/win32/Handles.h"
#include "app/win32/Skin.h"
#include "app/win32/TaskbarProgress.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

// A control's id (GetDlgCtrlID), and the control of an id (Form1 for none).
int ControlIdOf(TControl control);
TControl ControlWithId(int controlId);

class TForm1 final : public IInstallationView {
public:
    // The window class's name, for finding the window from outside.
    static constexpr const wchar_t* ClassName = L"TForm1";

    // Creates the window from its stored layout, hidden; FormCreate follows
    // once the handlers are attached.
    explicit TForm1(HINSTANCE instance = GetModuleHandleW(nullptr));
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return window_.get(); }
    // Shows the window centred on the screen.
    void Show();

    void FormCreate();
    void ButComprarClick();
    void BotControlClick();
    void BitBtn1Click();

    void Close();
    bool Closing() const { return closing_; }

    // The window as its handlers' view (MainWindowView.cpp).
    void SetCaption(TControl control, TAnsiStringView text) override;
    TAnsiString EditText(TControl edit) const override;
    void SetVisible(TControl control, bool visible) override;
    void SetBold(TControl control) override;
    void SetBarRange(int minimum, int maximum) override;
    void SetBarPosition(int position) override;
    void ShowMessage(TAnsiStringView text) override;
    void ShowErrorBox(std::string_view utf8) override;
    void SetHourglass(bool on) override;
    void ProcessMessages() override;
    void WaitForEvents() override;
    void WaitForEventsAtMost(std::chrono::milliseconds atMost) override;
    void WakeUp() override;
    void CloseWindow() override;
    void Terminate() override;
    void OnHandlerRan(std::string_view name) override;
    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override;
    bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                     TAnsiString& password) override;
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool withRetry) override;

    HWND ControlOf(TControl control) const;
    // The taskbar button that follows the bar.
    TTaskbarProgress& Taskbar() { return taskbar_; }

    TWindowHandlers Handlers;
    // Told the name of each handler that has run, after its error box.
    std::function<void(std::string_view name)> HandlerRan;

    HWND LabelNota = nullptr;
    HWND lblSize = nullptr;
    HWND ImageFin = nullptr;
    HWND Labelfin2 = nullptr;
    HWND LabelNota2 = nullptr;
    HWND ProgressBar1 = nullptr;
    HWND ButBajarZip = nullptr;
    HWND PanelControl = nullptr;
    HWND BitBtn1 = nullptr;
    HWND ButComprar = nullptr;

    HWND Label1 = nullptr;
    HWND IdLabel = nullptr;
    HWND id = nullptr;
    HWND ConLabel = nullptr;
    HWND con = nullptr;
    HWND Label6 = nullptr;
    HWND EditPersona = nullptr;
    HWND BotControl = nullptr;

private:
    // MainWindowLayout.cpp: the controls made from the layout table.
    static void RegisterClasses(HINSTANCE instance);
    void CreateControls();
    HWND CreateControl(const TControlLayout& row);
    HWND CreateWindowChild(const TControlLayout& row, const wchar_t* className, DWORD style,
                           DWORD extendedStyle = 0);
    // Places every control and sets every font for the given scale.
    void ApplyLayout(TScale scale);
    void PlaceControl(TControl control);
    void PlaceStretched();
    void ShowUncovered();
    HFONT FontOf(TControl control);
    HWND& Member(TControl control);
    // The window's outer size for its layout at its scale.
    SIZE LayoutOuterSize() const;
    TScale FittedScale(int dpi, HMONITOR screen) const;
    TIconHandle LoadShortcutIcon() const;
    void OnDpiChanged(int dpi, const RECT& suggested);

    // MainWindowMessages.cpp: the window procedures.
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    static LRESULT CALLBACK PanelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self);
    static LRESULT CALLBACK EditProcedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int controlId, int notification);
    bool OnSetCursor(HWND under);
    LRESULT OnCtlColor(HDC dc, HWND control);
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnSystemColoursChanged();
    void OnSize();
    LRESULT DefaultButton() const;
    bool IsPushButton(HWND control) const;
    void SetHot(HWND button, bool hot);
    // The control that had the focus gets it back when the window is active
    // again (after a message box, a dialog or another program).
    void NoteFocus(HWND control);
    bool RestoreFocus();
    void FocusScreensControl();

    HINSTANCE instance_;
    TSkin skin_;
    int dpi_ = TScale::LayoutDpi; // the window's screen's
    TScale scale_;                // the layout's: dpi_'s, or less to fit the screen
    TArialFonts fonts_{scale_};
    TIconHandle icon_;
    TWindowHandle window_;
    TArchivePromptDialogs archivePrompts_;
    TTaskbarProgress taskbar_{nullptr};
    std::array<HWND, ControlCount> controls_{};
    // Where each control lies at 96 DPI (the panel moves at start-up).
    std::array<TBounds, ControlCount> bounds_{};
    // The controls whose font SetBold made bold.
    std::array<bool, ControlCount> bold_{};
    // The controls the flow has shown (those the panel covers are hidden).
    std::array<bool, ControlCount> shown_{};
    // The client area's width at the layout's size and the window's scale.
    int layoutClientWidth_ = 0;
    HWND hot_ = nullptr;
    HWND lastFocused_ = nullptr; // the last of the window's controls that had the focus
    HWND screenFocus_ = nullptr; // the control that took the focus as the screen came
    bool closing_ = false;
};
