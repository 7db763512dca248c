// The event dispatchers of the archive component and the behaviour each
// supplies when no handler is assigned.

#include "archive/ZFBaseArchiver.h"
#include "archive/ZFException.h"

#include "platform/CodePages.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The first %s takes the file to be replaced, the second the file that replaces it; the argument
// list in FireConfirmOverwrite must keep this order.
constexpr std::u16string_view OverwriteText = u"Overwrite file \"%s\" with \"%s\"";
constexpr std::u16string_view PasswordCaption = u"Password for \"%s\"";
constexpr std::u16string_view PasswordPrompt = u"Enter password: ";
constexpr std::u16string_view FailureText = u"%s. File processing error, possibly disk is full";

// Fills each %s of format with the next argument.
std::u16string FillText(std::u16string_view format,
                        std::initializer_list<std::u16string_view> args) {
    std::u16string out;
    auto next = args.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // A % that ends the text, or a %s left over once the arguments run out, is copied as it
        // stands. Inserted text is not scanned again, so a file name that itself contains %s comes
        // through unchanged and takes no argument.
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's' &&
            next != args.end()) {
            out += *next++;
            // Steps over the s; the loop's own increment then moves on to the character after it.
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

TZFAction ActionOf(TZFFailureAnswer answer) {
    switch (answer) {
    case TZFFailureAnswer::Retry:
        return fxaRetry;
    case TZFFailureAnswer::Ignore:
        return fxaIgnore;
    // Any other answer aborts, including Closed, which also stands for having no prompts at all.
    default:
        return fxaAbort;
    }
}

} // namespace

// A handler receives cancel with the value it already had, so one that does not write to it leaves
// an earlier request in force. Without a handler the flag is set to false, whatever it held
// before.
void TZFBaseArchiver::FireOverallProgress(TZFProcessOperation operation, TZFProgressPhase phase,
                                          double progress, bool& cancel) {
    if (OnOverallProgress) {
        OnOverallProgress(*this, progress, operation, phase, cancel);
    } else {
        cancel = false;
    }
}

void TZFBaseArchiver::FireFileProgress(const std::u16string& fileName,
                                       TZFProcessOperation operation, double progress,
                                       TZFProgressPhase phase, bool& cancel) {
    if (OnFileProgress) {
        // The event takes progress before operation and phase, while this method takes it between
        // them.
        OnFileProgress(*this, fileName, progress, operation, phase, cancel);
    } else {
        cancel = false;
    }
}

void TZFBaseArchiver::FireCopyTempFileProgress(double progress, TZFProgressPhase phase,
                                               bool& cancel) {
    if (OnCopyTempFileProgress) {
        OnCopyTempFileProgress(*this, progress, phase, cancel);
    } else {
        cancel = false;
    }
}

void TZFBaseArchiver::FireConfirmOverwrite(const std::u16string& sourceFileName,
                                           std::u16string& destFileName, bool& confirm) {
    if (OnConfirmOverwrite) {
        OnConfirmOverwrite(*this, sourceFileName, destFileName, confirm);
        return;
    }
    // The prompt is used only when no handler is assigned. Without prompts the answer is Closed,
    // so confirm becomes false and the overwrite mode stays as it was.
    const TZFOverwriteAnswer answer =
        Prompts()
            ? Prompts()->ConfirmOverwrite(FillText(OverwriteText, {destFileName, sourceFileName}))
            : TZFOverwriteAnswer::Closed;
    confirm = answer == TZFOverwriteAnswer::Yes || answer == TZFOverwriteAnswer::YesToAll;
    // The two "to all" answers also settle the current file through confirm above. They are stored
    // in the component's Options, so they outlast this call; plain Yes and No leave the mode
    // alone.
    if (answer == TZFOverwriteAnswer::NoToAll) {
        Options.OverwriteMode = omNever;
    } else if (answer == TZFOverwriteAnswer::YesToAll) {
        Options.OverwriteMode = omAlways;
    }
}

void TZFBaseArchiver::FireConfirmProcessFile(const std::u16string& fileName,
                                             TZFProcessOperation operation, bool& confirm) {
    // Set before the handler runs, so a handler that does not touch confirm lets the file through;
    // the caller's incoming value never counts.
    confirm = true;
    if (OnConfirmProcessFile) {
        OnConfirmProcessFile(*this, fileName, operation, confirm);
    }
}

void TZFBaseArchiver::FirePassword(const std::u16string& fileName, TAnsiString& newPassword,
                                   bool& skipFile) {
    if (OnPassword) {
        OnPassword(*this, fileName, newPassword, skipFile);
        return;
    }
    // The caption shows the name as 8-bit text, as the input box did.
    const std::u16string shownName = codepages::AnsiToWide(codepages::WideToAnsi(fileName));
    // The prompt works on a copy, so when it is refused newPassword keeps its old value even if
    // the prompt has written to the copy.
    TAnsiString entered = newPassword;
    if (Prompts() && Prompts()->AskPassword(FillText(PasswordCaption, {shownName}),
                                            std::u16string(PasswordPrompt), entered)) {
        newPassword = entered;
        skipFile = false;
    } else {
        // Reached both when the prompt is refused and when there are no prompts: the file is
        // skipped, not tried with the old password.
        skipFile = true;
    }
}

void TZFBaseArchiver::FireProcessFileFailure(const std::u16string& fileName,
                                             TZFProcessOperation operation, int nativeError,
                                             int errorCode, const std::u16string& errorMessage,
                                             TZFAction& action) {
    if (OnProcessFileFailure) {
        OnProcessFileFailure(*this, fileName, operation, nativeError, errorCode, errorMessage,
                             action);
        return;
    }
    action = fxaIgnore;
    // An aborted opening ends in abort at once, without asking the user.
    if (nativeError == nativeerror::OpeningAborted) {
        action = fxaAbort;
        return;
    }
    // A name that is too long shows its message alone, since the added hint about a full disk
    // would mislead. Another message, say "Write error", becomes "Write error. File processing
    // error, possibly disk is full".
    const bool nameTooLong = nativeError == nativeerror::NameTooLong;
    const std::u16string text = nameTooLong ? errorMessage : FillText(FailureText, {errorMessage});
    const TZFFailureAnswer answer =
        Prompts() ? Prompts()->ConfirmFailure(text, !nameTooLong) : TZFFailureAnswer::Closed;
    // Without prompts the answer is Closed, which ActionOf turns into abort, so an unattended
    // failure is not silently ignored.
    action = ActionOf(answer);
}

// The volume requests cancel by default, unlike the progress events: with no handler nobody can
// supply volumeFileName, and it is left unchanged.
void TZFBaseArchiver::FireRequestBlankVolume(int volumeNumber, std::u16string& volumeFileName,
                                             bool& cancel) {
    if (OnRequestBlankVolume) {
        OnRequestBlankVolume(*this, volumeNumber, volumeFileName, cancel);
    } else {
        cancel = true; // multi-volume archives are not supported
    }
}

void TZFBaseArchiver::FireRequestFirstVolume(std::u16string& volumeFileName, bool& cancel) {
    if (OnRequestFirstVolume) {
        OnRequestFirstVolume(*this, volumeFileName, cancel);
    } else {
        cancel = true;
    }
}

void TZFBaseArchiver::FireRequestLastVolume(std::u16string& volumeFileName, bool& cancel) {
    if (OnRequestLastVolume) {
        OnRequestLastVolume(*this, volumeFileName, cancel);
    } else {
        cancel = true;
    }
}

void TZFBaseArchiver::FireRequestMiddleVolume(int volumeNumber, std::u16string& volumeFileName,
                                              bool& cancel) {
    if (OnRequestMiddleVolume) {
        OnRequestMiddleVolume(*this, volumeNumber, volumeFileName, cancel);
    } else {
        cancel = true;
    }
}

// With no handler to deal with the full disk, the answer is to cancel.
void TZFBaseArchiver::FireDiskFull(int volumeNumber, const std::u16string& volumeFileName,
                                   bool& cancel) {
    if (OnDiskFull) {
        OnDiskFull(*this, volumeNumber, volumeFileName, cancel);
    } else {
        cancel = true;
    }
}

// The name, attributes and comment are passed by reference, so a handler can replace them for the
// caller; the original name is read-only. Without a handler all of them stay as passed.
void TZFBaseArchiver::FireStoreFile(std::u16string& fileName, std::uint32_t& fileAttr,
                                    std::string& comment, const std::u16string& originalFileName) {
    if (OnStoreFile) {
        OnStoreFile(*this, fileName, fileAttr, comment, originalFileName);
    }
}

void TZFBaseArchiver::FireExtractFile(std::u16string& fileName, std::uint32_t& fileAttr,
                                      const std::string& comment) {
    // Runs before the handler and also without one, so both the handler and the caller see
    // docs/a.txt as docs\a.txt. TOutputFolders splits paths at backslashes only, so a forward
    // slash left in would count as part of a name.
    std::replace(fileName.begin(), fileName.end(), u'/', u'\\');
    if (OnExtractFile) {
        OnExtractFile(*this, fileName, fileAttr, comment);
    }
}

// Passes nothing to fill in, so no default answer is needed when no handler is assigned.
void TZFBaseArchiver::FireAfterOpen() {
    if (AfterOpen) {
        AfterOpen(*this);
    }
}
