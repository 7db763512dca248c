#pragma once

// The archive component's three questions (overwrite, password, failure) as
// the program's modal Qt dialogs. The window keeps one as a member and hands
// it to its archive component:
//
//   TArchivePromptDialogs ArchivePrompts{this};
//   Archiver.SetPrompts(&ArchivePrompts);

#include "archive/ZFEvents.h"

#include <QPointer>
#include <QWidget>

class TArchivePromptDialogs final : public IZFPrompts {
public:
    // Object names of the dialogs, for tests that answer them.
    static constexpr const char* OverwriteBoxName = "archiveOverwriteBox";
    static constexpr const char* PasswordBoxName = "archivePasswordBox";
    static constexpr const char* FailureBoxName = "archiveFailureBox";

    explicit TArchivePromptDialogs(QWidget* parent = nullptr);

    // Yes, No, No to all, Yes to all.
    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override;
    // An input box; what is typed is hidden.
    bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                     TAnsiString& password) override;
    // Abort, Retry (when asked for) and Ignore.
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool withRetry) override;

private:
    QPointer<QWidget> parent_;
};
