#pragma once

// An input box for a password: a prompt, an edit that hides what is typed
// (it starts with the current password), "OK" and "Cancel".

#include "app/win32/ModalDialog.h"
#include "platform/AnsiString.h"

class TPasswordDialog final : public TModalDialog {
public:
    TPasswordDialog(std::wstring prompt, TAnsiString password);

    // True with the entered text for "OK"; false otherwise.
    bool Ask(HWND owner, const std::u16string& caption);
    const TAnsiString& Password() const { return password_; }

    static constexpr int PromptId = FirstControlId;
    static constexpr int EditId = FirstControlId + 1;

protected:
    void Open(HWND dialog) override;
    bool Command(HWND dialog, int id) override;

private:
    std::wstring prompt_;
    TAnsiString password_;
};
