// The flow's handlers of the HTTP client's and the archive component's
// events, and the archive component's stored settings.
#include "app/ArchiverSettings.h"
#include "app/InstallationFlow.h"

void TInstallationFlow::BindEvents() {
    // Every request runs on the worker while the window's thread turns its
    // own loop (TWindowWorker::Run); the progress events go to the window's
    // thread in order. Nothing is pumped from inside a request.
    HTTP.OnWorkBegin = [this](TWorkMode mode, std::int64_t length) {
        worker_.Post([=, this] { HTTPWorkBegin(mode, length); });
    };
    HTTP.OnWork = [this](TWorkMode mode, std::int64_t count) {
        worker_.Post([=, this] { HTTPWork(mode, count); });
    };
    HTTP.OnWorkEnd = [this](TWorkMode mode) { worker_.Post([=, this] { HTTPWorkEnd(mode); }); };
    ApplyStoredSettings(Archiver);
    // The component may run on a worker: its questions go to the window's
    // thread and wait there for the user.
    Archiver.SetPrompts(&prompts_);
    Archiver.OnOverallProgress = [this](TZFBaseArchiver& sender, double progress,
                                        TZFProcessOperation operation, TZFProgressPhase phase,
                                        bool& cancel) {
        ArchiverOverallProgress(sender, progress, operation, phase, cancel);
    };
    // A full disk cancels the extraction, as it does unhandled; the run then
    // knows the items were not all written.
    Archiver.OnDiskFull = [this](TZFBaseArchiver&, int, const std::u16string&, bool& cancel) {
        worker_.Call([&] {
            diskFull_ = true;
            cancel = true;
        });
    };
}
