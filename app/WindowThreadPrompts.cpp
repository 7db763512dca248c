#include "app/WindowThreadPrompts.h"

void TWindowThreadPrompts::AskUnlessClosing(const std::function<void()>& ask) {
    if (closing_()) {
        return;
    }
    // Call returns only after the lambda has run, so it may hold the asker's locals by reference;
    // an exception from the dialog reaches the asking thread.
    worker_.Call([&] {
        if (!closing_()) {
            ask();
        }
    });
}

TZFOverwriteAnswer TWindowThreadPrompts::ConfirmOverwrite(const std::u16string& text) {
    TZFOverwriteAnswer answer = TZFOverwriteAnswer::Closed;
    AskUnlessClosing([&] { answer = prompts_.ConfirmOverwrite(text); });
    return answer;
}

// A closed box cancels the password request: the item is skipped.
bool TWindowThreadPrompts::AskPassword(const std::u16string& caption, const std::u16string& prompt,
                                       TAnsiString& password) {
    bool entered = false;
    AskUnlessClosing([&] { entered = prompts_.AskPassword(caption, prompt, password); });
    if (!entered) {
        leftOut_ = true;
    }
    return entered;
}

TZFFailureAnswer TWindowThreadPrompts::ConfirmFailure(const std::u16string& text, bool withRetry) {
    TZFFailureAnswer answer = TZFFailureAnswer::Closed;
    AskUnlessClosing([&] { answer = prompts_.ConfirmFailure(text, withRetry); });
    if (answer != TZFFailureAnswer::Retry) {
        leftOut_ = true;
    }
    return answer;
}
