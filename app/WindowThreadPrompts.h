#pragma once

// The archive component's questions, asked on the window's thread whichever
// thread the component runs on; the component waits for the answer. Once the
// window is closing, every question is answered "closed" at once, without a
// box: the window may be gone before the box would show.
//
// It also notes whether an answer left an item out (a password not given, a
// failure passed over), for a run that may not leave any out.

#include "app/WindowWorker.h"
#include "archive/ZFEvents.h"

#include <atomic>
#include <functional>

class TWindowThreadPrompts final : public IZFPrompts {
public:
    // prompts: the window's own dialogs; worker: the way to its thread;
    // closing: whether the window is closing, from either thread.
    TWindowThreadPrompts(IZFPrompts& prompts, TWindowWorker& worker, std::function<bool()> closing)
        : prompts_(prompts), worker_(worker), closing_(std::move(closing)) {}

    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override;
    bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                     TAnsiString& password) override;
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool withRetry) override;

    // True when an answer since the last ForgetLeftOut left an item out: a
    // password request cancelled, a failure answered anything but Retry.
    bool ItemLeftOut() const { return leftOut_; }
    void ForgetLeftOut() { leftOut_ = false; }

private:
    // Runs ask on the window's thread unless the window is closing, also when
    // it started to close while the question waited for the window's thread.
    void AskUnlessClosing(const std::function<void()>& ask);

    IZFPrompts& prompts_;
    TWindowWorker& worker_;
    std::function<bool()> closing_;
    std::atomic<bool> leftOut_{false};
};
