// The flow's bindings of the HTTP client's and the archive component's
// events, and the archive component's stored settings.
#include "app/ArchiverSettings.h"
#include "app/InstallationFlow.h"

void TInstallationFlow::BindEvents() {
    // Every request runs on the worker while the view's thread turns its own
    // loop (TWindowWorker::Run); the progress events go to the view's thread
    // in order. Nothing is pumped from inside a request.
    HTTP.OnWorkBegin = [this](TWorkMode, std::int64_t length) {
        worker_.Post([=, this] { view_.TransferBegin(length); });
    };
    HTTP.OnWork = [this](TWorkMode, std::int64_t count) {
        worker_.Post([=, this] { view_.TransferProgress(count); });
    };
    HTTP.OnWorkEnd = [this](TWorkMode) { worker_.Post([this] { view_.TransferEnd(); }); };
    ApplyStoredSettings(Archiver);
    // The component runs on the worker: its questions go to the view's thread
    // and wait there for the answer.
    Archiver.SetPrompts(&prompts_);
    // The bar moves on the view's thread, in the events' order, while the
    // extraction goes on; a cancelled flow stops the extraction here.
    Archiver.OnOverallProgress = [this](TZFBaseArchiver&, double progress, TZFProcessOperation,
                                        TZFProgressPhase, bool& cancel) {
        worker_.Post([this, progress] { view_.ExtractionProgress(progress); });
        if (Cancelled()) {
            cancel = true;
        }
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
