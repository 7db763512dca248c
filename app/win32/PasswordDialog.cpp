#include "app/win32/PasswordDialog.h"

#include "app/win32/ControlText.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int EditWidth = 260;
constexpr int EditHeight = 22;

} // namespace

TPasswordDialog::TPasswordDialog(std::wstring prompt, TAnsiString password)
    : prompt_(std::move(prompt)), password_(std::move(password)) {}

bool TPasswordDialog::Ask(HWND owner, const std::u16string& caption) {
    return Run(owner, caption) == IDOK;
}

void TPasswordDialog::Open(HWND dialog) {
    const SIZE prompt = Measure(dialog, prompt_, Px(EditWidth));
    AddControl(dialog, L"STATIC", prompt_, SS_LEFT | SS_NOPREFIX, PromptId,
               {Px(Margin), Px(Margin), Px(Margin) + prompt.cx, Px(Margin) + prompt.cy});

    // The measured height counts here: a prompt that wraps to more lines pushes the edit, the
    // buttons and the client height down.
    const int editTop = Px(Margin) + prompt.cy + Px(4);
    HWND edit = AddControl(
        dialog, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_PASSWORD, EditId,
        {Px(Margin), editTop, Px(Margin) + Px(EditWidth), editTop + Px(EditHeight)});
    SetControlText(edit, password_);
    // Selects the whole text, so the first key typed replaces the old password.
    SendMessageW(edit, EM_SETSEL, 0, -1);

    // With no scaling: width 12 + 260 + 12 = 284 and right = 272, so OK spans 116 to 191 and
    // Cancel 197 to 272.
    const int width = Px(Margin) + Px(EditWidth) + Px(Margin);
    const int top = editTop + Px(EditHeight) + Px(Margin);
    const int right = width - Px(Margin);
    AddControl(dialog, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK,
               {right - 2 * Px(ButtonWidth) - Px(ButtonGap), top,
                right - Px(ButtonWidth) - Px(ButtonGap), top + Px(ButtonHeight)});
    AddControl(dialog, L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL,
               {right - Px(ButtonWidth), top, right, top + Px(ButtonHeight)});
    SetClientSize(dialog, width, top + Px(ButtonHeight) + Px(Margin));
}

bool TPasswordDialog::Command(HWND dialog, int id) {
    if (id != IDOK) {
        return false;
    }
    password_ = ControlText(GetDlgItem(dialog, EditId));
    EndDialog(dialog, IDOK);
    return true;
}
