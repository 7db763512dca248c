#pragma once

// TForm1 on Windows: the program's only window and its four screens
// (welcome, sign-in, working, finished), made of Win32 controls at the
// window's stored positions, sizes, fonts and colours, and drawn with the
// program's skin.
//
// Public surface:
// - The controls, as public handles named as in the window's layout:
//   LabelNota, lblSize, ImageFin, Labelfin2, LabelNota2, ProgressBar1,
//   ButBajarZip, PanelControl, BitBtn1, ButComprar and, on the panel,
//   Label1, id (its label idLabel), con (conLabel), Label6, EditPersona,
//   BotControl. Each control's id (GetDlgCtrlID) is its TControlId.
// - The handlers ButComprarClick, BotControlClick (also Enter in an edit of
//   the panel) and BitBtn1Click, each run through RunHandler, which turns an
//   escaping exception into the error box and then tells OnHandlerRan.
// - Screens: FormCreate's welcome screen, ButComprarClick's sign-in screen,
//   ShowFinishedScreen.
// - Close(): what "Cerrar" and the close box do: OnClosing first (it aborts
//   what is waiting), then the window goes and the message loop ends.

#include "app/win32/ArchivePromptDialogs.h"
#include "app/win32/Arial.h"
#include "app/win32/Handles.h"
#include "app/win32/Skin.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum TControlId : int {
    IdLabelNota = 1001,
    IdLblSize,
    IdImageFin,
    IdLabelfin2,
    IdLabelNota2,
    IdProgressBar1,
    IdButBajarZip,
    IdPanelControl,
    IdBitBtn1,
    IdButComprar,
    IdLabel1,
    IdIdLabel,
    IdId,
    IdConLabel,
    IdCon,
    IdLabel6,
    IdEditPersona,
    IdBotControl,
};

class TForm1 {
public:
    // The window class's name, for finding the window from outside.
    static constexpr const char* ClassName = "TForm1";

    // Creates the window from its stored layout and runs FormCreate.
    explicit TForm1(HINSTANCE instance = GetModuleHandleA(nullptr));
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const { return window_.get(); }
    // Shows the window centred on the screen.
    void Show();

    void FormCreate();
    void ButComprarClick();
    void BotControlClick();
    void BitBtn1Click();
    void ShowFinishedScreen();

    void Close();
    bool Closing() const { return closing_; }

    // Runs one handler guarded by the error box, then reports it ran.
    void RunHandler(const char* name, const std::function<void()>& handler);
    // Processes the messages that are waiting, for the window's long handlers.
    void ProcessPendingMessages();

    void SetCaption(HWND control, std::string_view ansi);
    TArchivePromptDialogs& ArchivePrompts() { return archivePrompts_; }

    // What the rest of the program attaches: the work of "Bajar Ficheros",
    // what closing the window stops first, and a note after each handler.
    std::function<void()> OnSignIn;
    std::function<void()> OnClosing;
    std::function<void(std::string_view name)> OnHandlerRan;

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
    HWND idLabel = nullptr;
    HWND id = nullptr;
    HWND conLabel = nullptr;
    HWND con = nullptr;
    HWND Label6 = nullptr;
    HWND EditPersona = nullptr;
    HWND BotControl = nullptr;

private:
    struct TFonts {
        TFontHandle Arial13 = MakeArial(13);
        TFontHandle Arial13Bold = MakeArial(13, true);
        TFontHandle Arial11Bold = MakeArial(11, true);
        TFontHandle Arial15 = MakeArial(15);
        TFontHandle Arial15Bold = MakeArial(15, true);
    };
    // A control whose right edge keeps its distance from the window's.
    struct TRightAnchor {
        HWND Control;
        int RightMargin;
    };

    // MainWindowLayout.cpp: the stored layout.
    static void RegisterClasses(HINSTANCE instance);
    void CreateControls();
    void CreateWindowControls();
    void CreatePanelControls();
    HWND Place(HWND parent, const char* className, TControlId controlId, std::string_view caption,
               DWORD style, RECT bounds, HFONT font, DWORD extendedStyle = 0);
    HWND PlaceLabel(HWND parent, TControlId controlId, std::string_view caption, DWORD alignment,
                    RECT bounds, HFONT font);
    HWND PlaceButton(HWND parent, TControlId controlId, std::string_view caption, RECT bounds,
                     HFONT font);
    HWND PlaceEdit(HWND parent, TControlId controlId, RECT bounds, DWORD style = 0);
    void AnchorRight(HWND control);

    // MainWindowMessages.cpp: the window procedures.
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    static LRESULT CALLBACK PanelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int controlId, int notification);
    bool OnSetCursor(HWND under);
    LRESULT OnCtlColor(HDC dc, HWND control);
    void OnDrawItem(const DRAWITEMSTRUCT& item);
    void OnSize();
    LRESULT DefaultButton() const;
    bool IsPushButton(HWND control) const;
    void SetHot(HWND button, bool hot);

    void ShowWelcomeScreen();

    HINSTANCE instance_;
    TSkin skin_;
    TFonts fonts_;
    TIconHandle icon_;
    TWindowHandle window_;
    TArchivePromptDialogs archivePrompts_;
    std::vector<TRightAnchor> rightAnchored_;
    HWND hot_ = nullptr;
    bool closing_ = false;
};
