#pragma once

// The archive component's events (assignable callables; empty means
// unassigned) and the questions that the events' default behaviour asks the
// user, which the program answers with dialogs and tests answer themselves.

#include "archive/ZFTypes.h"
#include "platform/AnsiString.h"

#include <cstdint>
#include <functional>
#include <string>

class TZFBaseArchiver;

using TNotifyEvent = std::function<void(TZFBaseArchiver& Sender)>;
using TZFProgressEvent =
    std::function<void(TZFBaseArchiver& Sender, double Progress, TZFProcessOperation Operation,
                       TZFProgressPhase ProgressPhase, bool& Cancel)>;
using TZFFileProgressEvent = std::function<void(
    TZFBaseArchiver& Sender, const std::u16string& FileName, double Progress,
    TZFProcessOperation Operation, TZFProgressPhase ProgressPhase, bool& Cancel)>;
using TZFCopyTempFileProgressEvent = std::function<void(
    TZFBaseArchiver& Sender, double Progress, TZFProgressPhase ProgressPhase, bool& Cancel)>;
using TZFConfirmOverwriteEvent =
    std::function<void(TZFBaseArchiver& Sender, const std::u16string& SourceFileName,
                       std::u16string& DestFileName, bool& Confirm)>;
using TZFConfirmProcessFileEvent =
    std::function<void(TZFBaseArchiver& Sender, const std::u16string& FileName,
                       TZFProcessOperation Operation, bool& Confirm)>;
using TZFOnPasswordEvent =
    std::function<void(TZFBaseArchiver& Sender, const std::u16string& FileName,
                       TAnsiString& NewPassword, bool& SkipFile)>;
using TZFProcessFileFailureEvent = std::function<void(
    TZFBaseArchiver& Sender, const std::u16string& FileName, TZFProcessOperation Operation,
    int NativeError, int ErrorCode, const std::u16string& ErrorMessage, TZFAction& Action)>;
using TZFOnRequestBlankVolumeEvent = std::function<void(
    TZFBaseArchiver& Sender, int VolumeNumber, std::u16string& VolumeFileName, bool& Cancel)>;
using TZFOnRequestFirstVolumeEvent =
    std::function<void(TZFBaseArchiver& Sender, std::u16string& VolumeFileName, bool& Cancel)>;
using TZFOnRequestLastVolumeEvent =
    std::function<void(TZFBaseArchiver& Sender, std::u16string& VolumeFileName, bool& Cancel)>;
using TZFOnRequestMiddleVolumeEvent = std::function<void(
    TZFBaseArchiver& Sender, int VolumeNumber, std::u16string& VolumeFileName, bool& Cancel)>;
using TZFOnDiskFullEvent = std::function<void(TZFBaseArchiver& Sender, int VolumeNumber,
                                              const std::u16string& VolumeFileName, bool& Cancel)>;
using TZFOnStoreFileEvent =
    std::function<void(TZFBaseArchiver& Sender, std::u16string& FileName, std::uint32_t& FileAttr,
                       std::string& Comment, const std::u16string& OriginalFileName)>;
// Comment is the item comment's 8-bit bytes.
using TZFOnExtractFileEvent =
    std::function<void(TZFBaseArchiver& Sender, std::u16string& FileName, std::uint32_t& FileAttr,
                       const std::string& Comment)>;

// Answers of the overwrite question (buttons Yes, No, No to all, Yes to all;
// Closed when the box was closed otherwise).
enum class TZFOverwriteAnswer { Yes, No, NoToAll, YesToAll, Closed };

// Answers of the failure question (buttons Abort, Retry, Ignore).
enum class TZFFailureAnswer { Abort, Retry, Ignore, Closed };

// The questions the default event behaviour puts to the user. The program
// implements them with modal Qt dialogs; tests and tools with their own answers.
class IZFPrompts {
public:
    virtual ~IZFPrompts() = default;

    // text: the filled "Overwrite file ... with ..." question.
    virtual TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) = 0;

    // An input box: caption "Password for ...", prompt "Enter password: ";
    // password holds the initial value and receives the text entered.
    // Returns false when the user cancels.
    virtual bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                             TAnsiString& password) = 0;

    // text: the failure message to show. withRetry: buttons Abort, Retry and
    // Ignore; otherwise Abort and Ignore only.
    virtual TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool withRetry) = 0;
};
