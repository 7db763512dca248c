/*
 * Shows the archive component's questions on standard error and turns typed lines into its
 * answers. Refused or unanswerable overwrite and password questions are counted, which the caller
 * reads through Declined for its exit status.
 */
#include "TerminalPrompts.h"

#include "Terminal.h"
#include "platform/CodePages.h"

#include <iostream>
#include <string>

namespace {

std::string ReadAnswer() {
    std::string line;
    // End of input looks like an empty line, which the callers treat as a refusal.
    if (!std::getline(std::cin, line)) {
        return {};
    }
    return line;
}

// Reads a line without echoing it.
std::string ReadHidden() {
    std::string line;
    {
        const TEchoOff quiet;
        line = ReadAnswer();
        // Enter leaves the cursor on the prompt's line only while echo is off, so only then is a
        // line break added.
        if (!quiet.Active()) {
            return line;
        }
    }
    std::cerr << '\n';
    return line;
}

} // namespace

TZFOverwriteAnswer TTerminalPrompts::ConfirmOverwrite(const std::u16string& text) {
    if (interactive_) {
        std::cerr << '\n' << codepages::WideToUtf8(text) << "? [y]es, [n]o, [A]ll, [N]one: ";
        const std::string answer = ReadAnswer();
        if (answer == "y" || answer == "yes") {
            return TZFOverwriteAnswer::Yes;
        }
        if (answer == "A") {
            return TZFOverwriteAnswer::YesToAll;
        }
        // Case matters: "n", an empty line or any unknown word falls through to a single No.
        // NoToAll adds just one to the count here.
        if (answer == "N") {
            ++declinedCount_;
            return TZFOverwriteAnswer::NoToAll;
        }
    }
    ++declinedCount_;
    return TZFOverwriteAnswer::No;
}

bool TTerminalPrompts::AskPassword(const std::u16string& caption, const std::u16string& prompt,
                                   TAnsiString& password) {
    if (interactive_) {
        std::cerr << '\n'
                  << codepages::WideToUtf8(caption) << '\n'
                  << codepages::WideToUtf8(prompt);
        const std::string entered = ReadHidden();
        if (!entered.empty()) {
            password = codepages::Utf8ToAnsi(entered);
            return true;
        }
    }
    ++declinedCount_;
    return false;
}

TZFFailureAnswer TTerminalPrompts::ConfirmFailure(const std::u16string&, bool) {
    return TZFFailureAnswer::Ignore;
}
