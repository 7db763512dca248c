#include "app/win32/QuestionDialog.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int IconSize = 32;
constexpr int TextWidth = 380;

} // namespace

TQuestionDialog::TQuestionDialog(std::wstring text, std::vector<std::wstring> buttons)
    : text_(std::move(text)), buttons_(std::move(buttons)) {}

int TQuestionDialog::Ask(HWND owner, const std::u16string& caption) {
    const INT_PTR result = Run(owner, caption);
    return result == Cancelled ? -1 : static_cast<int>(result - FirstButtonId);
}

void TQuestionDialog::Open(HWND dialog) {
    HWND icon = AddControl(dialog, L"STATIC", L"", SS_ICON, -1,
                           {Margin, Margin, Margin + IconSize, Margin + IconSize});
    SendMessageW(
        icon, STM_SETICON,
        reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_QUESTION))), 0);

    const int textLeft = Margin + IconSize + Margin;
    const SIZE text = Measure(dialog, text_, TextWidth);
    AddControl(dialog, L"STATIC", text_, SS_LEFT | SS_NOPREFIX, TextId,
               {textLeft, Margin, textLeft + text.cx, Margin + text.cy});

    std::vector<int> widths;
    int row = 0;
    for (const std::wstring& caption : buttons_) {
        widths.push_back(std::max<int>(ButtonWidth, Measure(dialog, caption, 1000).cx + 16));
        row += widths.back();
    }
    row += ButtonGap * static_cast<int>(buttons_.size() - 1);

    const int width = std::max<int>(textLeft + text.cx, row + Margin) + Margin;
    const int top = Margin + std::max<int>(IconSize, text.cy) + Margin;
    int left = (width - row) / 2;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const int id = FirstButtonId + static_cast<int>(i);
        const DWORD kind = i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        AddControl(dialog, L"BUTTON", buttons_[i], kind | WS_TABSTOP, id,
                   {left, top, left + widths[i], top + ButtonHeight});
        left += widths[i] + ButtonGap;
    }
    SendMessageW(dialog, DM_SETDEFID, FirstButtonId, 0);
    SetClientSize(dialog, width, top + ButtonHeight + Margin);
}

bool TQuestionDialog::Command(HWND dialog, int id) {
    if (id < FirstButtonId || id >= FirstButtonId + static_cast<int>(buttons_.size())) {
        return false;
    }
    EndDialog(dialog, id);
    return true;
}
