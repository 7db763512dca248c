#pragma once

// A confirmation box: the question icon, a plain text and a row of buttons,
// the first of them the default. Run returns the index of the button pressed
// or TModalDialog::Cancelled when the box was closed otherwise.

#include "app/win32/ModalDialog.h"

#include <vector>

class TQuestionDialog final : public TModalDialog {
public:
    TQuestionDialog(std::wstring text, std::vector<std::wstring> buttons);

    // The index of the button pressed, or -1 when the box was closed.
    int Ask(HWND owner, const std::u16string& caption);

    static constexpr int TextId = FirstControlId;
    static constexpr int FirstButtonId = FirstControlId + 1;

protected:
    void Open(HWND dialog) override;
    bool Command(HWND dialog, int id) override;

private:
    std::wstring text_;
    std::vector<std::wstring> buttons_;
};
