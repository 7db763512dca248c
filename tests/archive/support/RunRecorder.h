#pragma once

// Records every event an archive component raises during a run, in order,
// with its values, and answers the questions the way a test asks.

#include "archive/ZipArchiver.h"

#include <functional>
#include <string>
#include <vector>

namespace archivetest {

struct TEventRecord {
    std::string Event; // "overall", "file", "confirm", "extract", "overwrite", "password",
                       // "failure", "diskfull"
    std::u16string Name;
    double Progress = 0;
    TZFProgressPhase Phase = ppStart;
    int NativeError = 0;
    std::u16string Message;
};

class TRunRecorder {
public:
    // Assigns recording handlers to every event of the run.
    explicit TRunRecorder(TZipArchiver& archiver);

    std::vector<TEventRecord> Events;

    // Answers; each may be replaced by a test.
    std::function<TZFAction(const TEventRecord&)> FailureAnswer = [](const TEventRecord&) {
        return fxaIgnore;
    };
    std::function<bool(const std::u16string&)> ConfirmAnswer = [](const std::u16string&) {
        return true;
    };
    std::function<bool(TAnsiString& password)> PasswordAnswer = [](TAnsiString&) {
        return false; // skip
    };
    std::function<bool()> DiskFullCancels = [] { return true; };
    std::function<bool(const TEventRecord&)> CancelAt = [](const TEventRecord&) { return false; };

    // The events of one kind.
    std::vector<TEventRecord> Of(const std::string& event) const;
    // The native errors of the failure events, in order.
    std::vector<int> FailureErrors() const;
};

} // namespace archivetest
