// The HTTP client's progress events: the progress bar and the size label
// follow every response body.
#include "app/InstallationFlow.h"

void TInstallationFlow::HTTPWorkBegin(TWorkMode, std::int64_t expectedLength) {
    ApplyProgress(transfer_.WorkBegin(expectedLength));
}

void TInstallationFlow::HTTPWork(TWorkMode, std::int64_t count) {
    ApplyProgress(transfer_.Work(count));
}

void TInstallationFlow::HTTPWorkEnd(TWorkMode) {
    ApplyProgress(transfer_.WorkEnd());
}

void TInstallationFlow::ApplyProgress(const TProgressChange& change) {
    if (change.Maximum) {
        view_.SetBarRange(0, *change.Maximum);
    }
    if (change.Position) {
        view_.SetBarPosition(*change.Position);
    }
    if (change.SizeText) {
        view_.SetCaption(TControl::lblSize, *change.SizeText);
    }
}
