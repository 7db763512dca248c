#pragma once

// An input box for a password: a prompt, an edit that hides what is typed
// (it starts with the current password), "OK" and "Cancel".

#include "app/win32/ModalDialog.h"

class TPasswordDialog final : public TModalDialog {
public:
    TPasswordDialog(std::wstring prompt, std::string password);

    // True with the entered text (Windows-1252) for "OK"; false otherwise.
    bool Ask(HWND owner, const std::u16string& caption);
    const std::string& Password() const { return password_; }

    static constexpr int PromptId = FirstControlId;
    static constexpr int EditId = FirstControlId + 1;

protected:
    void Open(HWND dialog) override;
    bool Command(HWND dialog, int id) override;

private:
    std::wstring prompt_;
    std::string password_;
};
