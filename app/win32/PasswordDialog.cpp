#include "app/win32/PasswordDialog.h"

#include "app/win32/ControlText.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int EditWidth = 260;
constexpr int EditHeight = 22;

} // namespace

TPasswordDialog::TPasswordDialog(std::wstring prompt, std::string password)
    : prompt_(std::move(prompt)), password_(std::move(password)) {}

bool TPasswordDialog::Ask(HWND owner, const std::u16string& caption) {
    return Run(owner, caption) == IDOK;
}

void TPasswordDialog::Open(HWND dialog) {
    const SIZE prompt = Measure(dialog, prompt_, EditWidth);
    AddControl(dialog, L"STATIC", prompt_, SS_LEFT | SS_NOPREFIX, PromptId,
               {Margin, Margin, Margin + prompt.cx, Margin + prompt.cy});

    const int editTop = Margin + prompt.cy + 4;
    HWND edit =
        AddControl(dialog, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD,
                   EditId, {Margin, editTop, Margin + EditWidth, editTop + EditHeight});
    SetControlText(edit, password_);
    SendMessageW(edit, EM_SETSEL, 0, -1);

    const int width = Margin + EditWidth + Margin;
    const int top = editTop + EditHeight + Margin;
    const int right = width - Margin;
    AddControl(dialog, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK,
               {right - 2 * ButtonWidth - ButtonGap, top, right - ButtonWidth - ButtonGap,
                top + ButtonHeight});
    AddControl(dialog, L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL,
               {right - ButtonWidth, top, right, top + ButtonHeight});
    SetClientSize(dialog, width, top + ButtonHeight + Margin);
}

bool TPasswordDialog::Command(HWND dialog, int id) {
    if (id != IDOK) {
        return false;
    }
    password_ = ControlText(GetDlgItem(dialog, EditId));
    EndDialog(dialog, IDOK);
    return true;
}
