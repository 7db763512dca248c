#pragma once

// The archive component's questions asked on the terminal. When standard
// input is not a terminal nobody can answer: overwrite is No, a password
// request is skipped, a failure is ignored.

#include "archive/ZFEvents.h"

class TTerminalPrompts final : public IZFPrompts {
public:
    // interactive: standard input and error are terminals.
    explicit TTerminalPrompts(bool interactive) : interactive_(interactive) {}

    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override;
    bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                     TAnsiString& password) override;
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool withRetry) override;

    // Questions answered No or skip, by the user or for want of one.
    int Declined() const { return declinedCount_; }

private:
    bool interactive_;
    int declinedCount_ = 0;
};
