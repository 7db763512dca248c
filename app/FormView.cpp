// The flow's view for a window: each message, step and progress event of the
// flow on the window's controls, through the window's event handlers; the
// window's own event loop and dialogs for the rest.
#include "app/FormHandlers.h"

void TFormHandlers::HTTPWorkBegin(TWorkMode, std::int64_t expectedLength) {
    ApplyProgress(transfer_.WorkBegin(expectedLength));
}

void TFormHandlers::HTTPWork(TWorkMode, std::int64_t count) {
    ApplyProgress(transfer_.Work(count));
}

void TFormHandlers::HTTPWorkEnd(TWorkMode) {
    ApplyProgress(transfer_.WorkEnd());
}

void TFormHandlers::ApplyProgress(const TProgressChange& change) {
    if (change.Maximum) {
        form_.SetBarRange(0, *change.Maximum);
    }
    if (change.Position) {
        form_.SetBarPosition(*change.Position);
    }
    if (change.SizeText) {
        form_.SetCaption(TControl::lblSize, *change.SizeText);
    }
}

// Only the progress is used: the flow itself stops the extraction when the
// window closes.
void TFormHandlers::ArchiverOverallProgress(TZFBaseArchiver&, double Progress, TZFProcessOperation,
                                            TZFProgressPhase, bool&) {
    form_.SetBarPosition(static_cast<int>(Progress));
}

void TFormHandlers::ShowMessage(TFlowMessage message) {
    form_.ShowMessage(TextOf(message));
}

void TFormHandlers::ShowError(std::string_view utf8) {
    form_.ShowErrorBox(utf8);
}

// The extraction is shown in percent.
void TFormHandlers::StepBegins(TFlowStep step) {
    if (step == TFlowStep::Extract) {
        form_.SetBarRange(0, 100);
    }
}

void TFormHandlers::TransferBegin(std::int64_t expectedLength) {
    HTTPWorkBegin(TWorkMode::wmRead, expectedLength);
}

void TFormHandlers::TransferProgress(std::int64_t count) {
    HTTPWork(TWorkMode::wmRead, count);
}

void TFormHandlers::TransferEnd() {
    HTTPWorkEnd(TWorkMode::wmRead);
}

void TFormHandlers::ExtractionProgress(double percent) {
    bool cancel = false;
    ArchiverOverallProgress(flow_.Archiver, percent, poExtract, ppProcess, cancel);
}

void TFormHandlers::SetHourglass(bool on) {
    form_.SetHourglass(on);
}

void TFormHandlers::ProcessMessages() {
    form_.ProcessMessages();
}

void TFormHandlers::WaitForEvents() {
    form_.WaitForEvents();
}

void TFormHandlers::WaitForEventsAtMost(std::chrono::milliseconds atMost) {
    form_.WaitForEventsAtMost(atMost);
}

void TFormHandlers::WakeUp() {
    form_.WakeUp();
}

TZFOverwriteAnswer TFormHandlers::ConfirmOverwrite(const std::u16string& text) {
    return form_.ConfirmOverwrite(text);
}

bool TFormHandlers::AskPassword(const std::u16string& caption, const std::u16string& prompt,
                                TAnsiString& password) {
    return form_.AskPassword(caption, prompt, password);
}

TZFFailureAnswer TFormHandlers::ConfirmFailure(const std::u16string& text, bool withRetry) {
    return form_.ConfirmFailure(text, withRetry);
}
