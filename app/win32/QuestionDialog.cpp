/*
 * Shows a question with one button per caption and turns the pressed one back into its index. Open
 * gives button i the id FirstButtonId + i, Command ends the dialog with that id and Ask subtracts
 * the base, so all three depend on the same numbering.
 */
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
    // Cancelled (2) lies below the button ids, which start at 101, so the two cannot be confused;
    // id 102 gives index 1.
    return result == Cancelled ? -1 : static_cast<int>(result - FirstButtonId);
}

void TQuestionDialog::Open(HWND dialog) {
    HWND icon =
        AddControl(dialog, L"STATIC", L"", SS_ICON, -1,
                   {Px(Margin), Px(Margin), Px(Margin) + Px(IconSize), Px(Margin) + Px(IconSize)});
    SendMessageW(
        icon, STM_SETICON,
        reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_QUESTION))), 0);

    const int textLeft = Px(Margin) + Px(IconSize) + Px(Margin);
    const SIZE text = Measure(dialog, text_, Px(TextWidth));
    AddControl(dialog, L"STATIC", text_, SS_LEFT | SS_NOPREFIX, TextId,
               {textLeft, Px(Margin), textLeft + text.cx, Px(Margin) + text.cy});

    std::vector<int> widths;
    int row = 0;
    for (const std::wstring& caption : buttons_) {
        // With no scaling, a caption 90 wide makes a button of 106, while one of 40 keeps the
        // minimum of 75.
        widths.push_back(
            std::max<int>(Px(ButtonWidth), Measure(dialog, caption, Px(1000)).cx + Px(16)));
        row += widths.back();
    }
    row += Px(ButtonGap) * static_cast<int>(buttons_.size() - 1);

    // textLeft already contains the left margin; the button row does not, so it gets one here
    // before the right margin is added to the wider of the two.
    const int width = std::max<int>(textLeft + text.cx, row + Px(Margin)) + Px(Margin);
    const int top = Px(Margin) + std::max<int>(Px(IconSize), text.cy) + Px(Margin);
    int left = (width - row) / 2;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const int id = FirstButtonId + static_cast<int>(i);
        const DWORD kind = i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        AddControl(dialog, L"BUTTON", buttons_[i], kind | WS_TABSTOP, id,
                   {left, top, left + widths[i], top + Px(ButtonHeight)});
        left += widths[i] + Px(ButtonGap);
    }
    // Tells the dialog manager which button Enter presses; the button style alone gives only the
    // look.
    SendMessageW(dialog, DM_SETDEFID, FirstButtonId, 0);
    SetClientSize(dialog, width, top + Px(ButtonHeight) + Px(Margin));
}

bool TQuestionDialog::Command(HWND dialog, int id) {
    if (id < FirstButtonId || id >= FirstButtonId + static_cast<int>(buttons_.size())) {
        return false;
    }
    EndDialog(dialog, id);
    return true;
}
