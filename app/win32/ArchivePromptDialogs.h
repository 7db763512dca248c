#pragma once

// The archive component's three questions (overwrite, password, failure) as
// the program's small modal Win32 dialogs, owned by the main window. The
// window keeps one and answers the flow's questions through it:
//
//   TArchivePromptDialogs archivePrompts{window};
//   archivePrompts.ConfirmOverwrite(u"Overwrite file ...");

#include "archive/ZFEvents.h"

#include <windows.h>

class TArchivePromptDialogs final : public IZFPrompts {
public:
    // The caption of the confirmation boxes.
    static constexpr const char16_t* ConfirmCaption = u"Confirm";

    explicit TArchivePromptDialogs(HWND owner = nullptr) : owner_(owner) {}

    // Yes, No, No to all, Yes to all.
    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override;
    // An input box; what is typed is hidden.
    bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                     TAnsiString& password) override;
    // Abort, Retry (when asked for) and Ignore.
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool withRetry) override;

private:
    HWND owner_;
};
