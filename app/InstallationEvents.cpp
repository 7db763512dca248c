// The window's handlers of the HTTP client's and the archive component's
// events, and the archive component's stored settings.
#include "app/ArchiverSettings.h"
#include "app/MainWindow.h"

void TForm1::BindInstallationEvents() {
    HTTP.OnWorkBegin = [this](TWorkMode mode, std::int64_t length) { HTTPWorkBegin(mode, length); };
    HTTP.OnWork = [this](TWorkMode mode, std::int64_t count) { HTTPWork(mode, count); };
    HTTP.OnWorkEnd = [this](TWorkMode mode) { HTTPWorkEnd(mode); };
    ApplyStoredSettings(Archiver);
    Archiver.SetPrompts(&archivePrompts_);
    Archiver.OnOverallProgress = [this](TZFBaseArchiver& sender, double progress,
                                        TZFProcessOperation operation, TZFProgressPhase phase,
                                        bool& cancel) {
        ArchiverOverallProgress(sender, progress, operation, phase, cancel);
    };
}
