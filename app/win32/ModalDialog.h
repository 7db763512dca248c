#pragma once

// A small modal dialog whose controls are made in code: the dialog manager
// runs it (modality, Tab, Enter, Escape) from a template that holds only the
// frame, and the derived class creates and places its controls when it opens.
//
//   class TMyDialog final : public TModalDialog { ... };
//   const INT_PTR answer = TMyDialog(...).Run(owner, u"Caption");

#include "app/WindowLayout.h"
#include "app/win32/Handles.h"

#include <exception>
#include <string>

class TModalDialog {
public:
    virtual ~TModalDialog() = default;

    // Shows the dialog and returns the code its handlers gave EndDialog;
    // Cancelled when it was closed by its close box or Escape.
    INT_PTR Run(HWND owner, const std::u16string& caption);

    static constexpr INT_PTR Cancelled = IDCANCEL;

protected:
    // Makes the controls and sizes the dialog; the dialog is then centred.
    virtual void Open(HWND dialog) = 0;
    // A command from a control; returns false when it is not this class's.
    virtual bool Command(HWND dialog, int id) = 0;

    // The font of the system's message boxes at the dialog's DPI, for the
    // dialog's controls.
    HFONT Font() const { return font_.get(); }
    // A length in pixels at 96 DPI, at the dialog's DPI.
    int Px(int pixels) const { return scale_(pixels); }
    HWND AddControl(HWND dialog, const wchar_t* className, const std::wstring& text, DWORD style,
                    int id, const RECT& bounds) const;
    // The size a text needs in the dialog's font, at most maxWidth wide.
    SIZE Measure(HWND dialog, const std::wstring& text, int maxWidth) const;
    static void SetClientSize(HWND dialog, int width, int height);

    // Ids for the derived classes' controls; below them lie the dialog
    // manager's own (IDOK, IDCANCEL...).
    static constexpr int FirstControlId = 100;

    // The metrics every dialog shares, in pixels at 96 DPI.
    static constexpr int Margin = 12;
    static constexpr int ButtonWidth = 75; // at least: a longer caption widens it
    static constexpr int ButtonHeight = 25;
    static constexpr int ButtonGap = 6;

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(HWND dialog, UINT message, WPARAM wParam);

    TFontHandle font_;
    TScale scale_;
    std::exception_ptr failure_;
};

std::wstring ToWide(const std::u16string& text);
