/*
 * Puts the archive component's questions to the user in modal dialogs and turns the outcome into
 * the component's answers. Both confirmations go through AskChoice, each with its own table of
 * captions and answers, while the password has a separate dialog and hands its text back through a
 * reference.
 */
#include "app/win32/ArchivePromptDialogs.h"

#include "app/win32/PasswordDialog.h"
#include "app/win32/QuestionDialog.h"

#include <span>

namespace {

template <typename Answer> struct TChoice {
    const wchar_t* Caption;
    Answer Value;
};

// One confirmation box with a button per choice; closed gives Closed.
template <typename Answer>
Answer AskChoice(HWND owner, const std::u16string& text, std::span<const TChoice<Answer>> choices) {
    std::vector<std::wstring> captions;
    for (const TChoice<Answer>& choice : choices) {
        captions.emplace_back(choice.Caption);
    }
    const int pressed = TQuestionDialog(ToWide(text), std::move(captions))
                            .Ask(owner, TArchivePromptDialogs::ConfirmCaption);
    // The captions were added in table order, so the pressed button's index also finds its answer:
    // 2 in OverwriteChoices gives NoToAll. The negative result of a closed box has to be caught
    // before the cast, which would make it a huge index.
    return pressed < 0 ? Answer::Closed : choices[static_cast<size_t>(pressed)].Value;
}

constexpr TChoice<TZFOverwriteAnswer> OverwriteChoices[] = {
    {L"&Yes", TZFOverwriteAnswer::Yes},
    {L"&No", TZFOverwriteAnswer::No},
    {L"N&o to All", TZFOverwriteAnswer::NoToAll},
    {L"Yes to &All", TZFOverwriteAnswer::YesToAll},
};

constexpr TChoice<TZFFailureAnswer> FailureChoices[] = {
    {L"&Abort", TZFFailureAnswer::Abort},
    {L"&Retry", TZFFailureAnswer::Retry},
    {L"&Ignore", TZFFailureAnswer::Ignore},
};

// Ignore has index 1 here but 2 in FailureChoices, so an index means something only together with
// the table that was shown.
constexpr TChoice<TZFFailureAnswer> FailureChoicesWithoutRetry[] = {
    {L"&Abort", TZFFailureAnswer::Abort},
    {L"&Ignore", TZFFailureAnswer::Ignore},
};

} // namespace

TZFOverwriteAnswer TArchivePromptDialogs::ConfirmOverwrite(const std::u16string& text) {
    return AskChoice<TZFOverwriteAnswer>(owner_, text, OverwriteChoices);
}

bool TArchivePromptDialogs::AskPassword(const std::u16string& caption, const std::u16string& prompt,
                                        TAnsiString& password) {
    TPasswordDialog box(ToWide(prompt), password);
    if (!box.Ask(owner_, caption)) {
        return false;
    }
    // Assigned only once the box has been accepted; the return value tells the caller whether
    // there is a new password.
    password = box.Password();
    return true;
}

TZFFailureAnswer TArchivePromptDialogs::ConfirmFailure(const std::u16string& text, bool withRetry) {
    return withRetry ? AskChoice<TZFFailureAnswer>(owner_, text, FailureChoices)
                     : AskChoice<TZFFailureAnswer>(owner_, text, FailureChoicesWithoutRetry);
}
