#include "app/WindowThreadPrompts.h"

TZFOverwriteAnswer TWindowThreadPrompts::ConfirmOverwrite(const std::u16string& text) {
    TZFOverwriteAnswer answer = TZFOverwriteAnswer::Closed;
    worker_.Call([&] { answer = prompts_.ConfirmOverwrite(text); });
    return answer;
}

bool TWindowThreadPrompts::AskPassword(const std::u16string& caption, const std::u16string& prompt,
                                       std::string& password) {
    bool entered = false;
    worker_.Call([&] { entered = prompts_.AskPassword(caption, prompt, password); });
    return entered;
}

TZFFailureAnswer TWindowThreadPrompts::ConfirmFailure(const std::u16string& text, bool withRetry) {
    TZFFailureAnswer answer = TZFFailureAnswer::Closed;
    worker_.Call([&] { answer = prompts_.ConfirmFailure(text, withRetry); });
    return answer;
}
