/*
 * Runs a modal dialog from a template built in memory that holds only the frame. Run passes the
 * object to the dialog procedure, which stores it in the window and forwards messages to Handle.
 * On opening, Handle prepares scale and font, lets Open create the controls, and then centres the
 * dialog; later commands go to Command. An exception raised on the way is kept in failure_, ends
 * the dialog and is thrown again from Run.
 */
#include "app/win32/ModalDialog.h"

#include "app/win32/Centring.h"
#include "app/win32/Dpi.h"
#include "app/win32/Win32Error.h"

#include <cstring>
#include <vector>

namespace {

// DLGTEMPLATE followed by its three variable parts: no menu, the default
// class, the caption; the controls are made when the dialog opens.
std::vector<WORD> FrameTemplate(const std::wstring& caption) {
    DLGTEMPLATE frame{};
    frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    frame.cdit = 0;
    // DLGTEMPLATE takes 18 bytes, so 9 words. With the caption "Ok" the whole template has 14: 9
    // for the frame, 2 zeros, 2 letters and the final zero.
    std::vector<WORD> words(sizeof frame / sizeof(WORD));
    std::memcpy(words.data(), &frame, sizeof frame);
    words.push_back(0); // no menu
    words.push_back(0); // the predefined dialog class
    words.insert(words.end(), caption.begin(), caption.end());
    words.push_back(0);
    return words;
}

TFontHandle MessageFontAt(int dpi) {
    const LOGFONTW font = MessageFont(dpi);
    return TFontHandle(CheckedHandle(CreateFontIndirectW(&font), "CreateFontIndirectW"));
}

} // namespace

std::wstring ToWide(const std::u16string& text) {
    // Copies unit by unit: wchar_t is also a UTF-16 unit on Windows, so surrogate pairs survive.
    return std::wstring(text.begin(), text.end());
}

INT_PTR TModalDialog::Run(HWND owner, const std::u16string& caption) {
    // Clears what an earlier Run may have left, so the same object can be shown again.
    failure_ = nullptr;
    const std::vector<WORD> frame = FrameTemplate(ToWide(caption));
    const INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(frame.data()), owner,
        Procedure, reinterpret_cast<LPARAM>(this));
    // Comes before the result check, because a dialog ended by an exception returns Cancelled and
    // would otherwise look like a plain cancel.
    if (failure_) {
        std::rethrow_exception(failure_);
    }
    // The system reports its own failures as 0 or -1, so every value given to EndDialog must be
    // above zero.
    CheckWin32(result > 0, "DialogBoxIndirectParamW");
    return result;
}

INT_PTR CALLBACK TModalDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    auto* self = reinterpret_cast<TModalDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no object yet and get the default treatment.
    if (!self) {
        return FALSE;
    }
    // No exception may cross the dialog manager: it ends the dialog and
    // leaves Run.
    try {
        return self->Handle(dialog, message, wParam);
    } catch (...) {
        self->failure_ = std::current_exception();
        EndDialog(dialog, Cancelled);
        return TRUE;
    }
}

INT_PTR TModalDialog::Handle(HWND dialog, UINT message, WPARAM wParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Sized for the screen it opens on, as its owner is.
        scale_ = TScale(WindowDpi(dialog));
        // Needs the scale from the line above, and must itself come before Open, since AddControl
        // and Measure use font_.
        font_ = MessageFontAt(scale_.Dpi());
        Open(dialog);
        CentreOnWorkArea(dialog); // where DS_CENTER would have put it, now it has its size
        return TRUE;              // the first control with a tab stop gets the focus
    case WM_COMMAND:
        // Esc and the close box arrive as IDCANCEL too, so Command never sees that id.
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, Cancelled);
            return TRUE;
        }
        return Command(dialog, LOWORD(wParam)) ? TRUE : FALSE;
    default:
        return FALSE;
    }
}

HWND TModalDialog::AddControl(HWND dialog, const wchar_t* className, const std::wstring& text,
                              DWORD style, int id, const RECT& bounds) const {
    HWND control = CheckedHandle(
        CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, bounds.left,
                        bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleW(nullptr), nullptr),
        "CreateWindowExW");
    // The control borrows the font and does not own it: font_ must not be replaced or freed while
    // the control is in use.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return control;
}

SIZE TModalDialog::Measure(HWND dialog, const std::wstring& text, int maxWidth) const {
    HDC dc = GetDC(dialog);
    // DrawTextW only calculates here: it wraps at maxWidth and sets the bottom to the height
    // needed. The width shrinks for short text and grows past maxWidth for a single longer word.
    RECT bounds{0, 0, maxWidth, 0};
    {
        // The inner scope destroys this object before ReleaseDC, while the device context is still
        // valid.
        const TSelectedObject font(dc, font_.get());
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    }
    ReleaseDC(dialog, dc);
    return SIZE{bounds.right, bounds.bottom};
}

void TModalDialog::SetClientSize(HWND dialog, int width, int height) {
    // The wanted size is that of the client area; the frame and caption are added for the dialog's
    // actual styles and DPI. The position stays as it is, since Handle centres the dialog after
    // Open.
    const SIZE outer =
        OuterSize(SIZE{width, height}, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)),
                  static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), WindowDpi(dialog));
    SetWindowPos(dialog, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
