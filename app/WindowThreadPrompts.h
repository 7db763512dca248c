#pragma once

// The archive component's questions, asked on the window's thread whichever
// thread the component runs on; the component waits for the answer.

#include "app/WindowWorker.h"
#include "archive/ZFEvents.h"

class TWindowThreadPrompts final : public IZFPrompts {
public:
    // prompts: the window's own dialogs; worker: the way to its thread.
    TWindowThreadPrompts(IZFPrompts& prompts, TWindowWorker& worker)
        : prompts_(prompts), worker_(worker) {}

    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override;
    bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                     std::string& password) override;
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool withRetry) override;

private:
    IZFPrompts& prompts_;
    TWindowWorker& worker_;
};
