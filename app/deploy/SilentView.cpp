#include "app/deploy/SilentView.h"

void TSilentView::StepBegins(TFlowStep step) {
    TUnattendedView::StepBegins(step);
    window_.StepBegins(step);
}

void TSilentView::TransferBegin(std::int64_t expectedLength) {
    TUnattendedView::TransferBegin(expectedLength);
    window_.TransferBegin(expectedLength);
}

void TSilentView::TransferProgress(std::int64_t count) {
    TUnattendedView::TransferProgress(count);
    window_.TransferProgress(count);
}

void TSilentView::TransferEnd() {
    TUnattendedView::TransferEnd();
    window_.TransferEnd();
}

void TSilentView::ExtractionProgress(double percent) {
    TUnattendedView::ExtractionProgress(percent);
    window_.ExtractionProgress(percent);
}
