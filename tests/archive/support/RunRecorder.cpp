#include "support/RunRecorder.h"

namespace archivetest {

namespace {

TEventRecord Record(std::string event, std::u16string name = {}, double progress = 0,
                    TZFProgressPhase phase = ppStart) {
    TEventRecord record;
    record.Event = std::move(event);
    record.Name = std::move(name);
    record.Progress = progress;
    record.Phase = phase;
    return record;
}

} // namespace

TRunRecorder::TRunRecorder(TZipArchiver& archiver) {
    archiver.OnOverallProgress = [this](TZFBaseArchiver&, double progress, TZFProcessOperation,
                                        TZFProgressPhase phase, bool& cancel) {
        Events.push_back(Record("overall", {}, progress, phase));
        cancel = CancelAt(Events.back());
    };
    archiver.OnFileProgress = [this](TZFBaseArchiver&, const std::u16string& name, double progress,
                                     TZFProcessOperation, TZFProgressPhase phase, bool& cancel) {
        Events.push_back(Record("file", name, progress, phase));
        cancel = CancelAt(Events.back());
    };
    archiver.OnConfirmProcessFile = [this](TZFBaseArchiver&, const std::u16string& name,
                                           TZFProcessOperation, bool& confirm) {
        Events.push_back(Record("confirm", name));
        confirm = ConfirmAnswer(name);
    };
    archiver.OnExtractFile = [this](TZFBaseArchiver&, std::u16string& name, std::uint32_t&,
                                    const std::string&) {
        Events.push_back(Record("extract", name));
    };
    archiver.OnPassword = [this](TZFBaseArchiver&, const std::u16string& name,
                                 TAnsiString& password, bool& skip) {
        Events.push_back(Record("password", name));
        skip = !PasswordAnswer(password);
    };
    archiver.OnProcessFileFailure = [this](TZFBaseArchiver&, const std::u16string& name,
                                           TZFProcessOperation, int native, int,
                                           const std::u16string& message, TZFAction& action) {
        TEventRecord record = Record("failure", name);
        record.NativeError = native;
        record.Message = message;
        Events.push_back(record);
        action = FailureAnswer(Events.back());
    };
    archiver.OnDiskFull = [this](TZFBaseArchiver&, int, const std::u16string& name, bool& cancel) {
        Events.push_back(Record("diskfull", name));
        cancel = DiskFullCancels();
    };
}

// Returns copies, which stay valid when later events make the list grow.
std::vector<TEventRecord> TRunRecorder::Of(const std::string& event) const {
    std::vector<TEventRecord> found;
    for (const TEventRecord& record : Events) {
        if (record.Event == event) {
            found.push_back(record);
        }
    }
    return found;
}

std::vector<int> TRunRecorder::FailureErrors() const {
    std::vector<int> errors;
    for (const TEventRecord& record : Of("failure")) {
        errors.push_back(record.NativeError);
    }
    return errors;
}

} // namespace archivetest
