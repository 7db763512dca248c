#pragma once

// The installation flow's third view, beside the Qt and Win32 windows: no
// window, no box, no question, no display. What a window would show goes to
// the log (its texts converted from Windows-1252), the boxes' texts to
// standard error too; the progress is logged now and then; and every
// question gets the answer a deployment needs:
//
// - an item that exists already: overwritten, always;
// - an encrypted item's password: none is given, so the item is left out;
// - an item that fails: the extraction stops.
//
// A run that leaves an item out fails (TInstallRequest::EveryItem), so
// nothing half installed is reported as installed. The thread that drives
// the flow waits for the worker's events without any event loop.

#include "app/FlowView.h"
#include "app/WakeUps.h"
#include "app/deploy/DeployLog.h"

#include <chrono>
#include <cstdint>

class TUnattendedView : public TWindowlessThread<IFlowView> {
public:
    explicit TUnattendedView(TDeployLog& log) : log_(log) {}

    void ShowMessage(TFlowMessage message) override;
    void ShowError(std::string_view utf8) override;
    void StepBegins(TFlowStep step) override;
    void TransferBegin(std::int64_t expectedLength) override;
    void TransferProgress(std::int64_t count) override;
    void TransferEnd() override;
    void ExtractionProgress(double percent) override;
    void SetHourglass(bool) override {}

    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override;
    bool AskPassword(const std::u16string& caption, const std::u16string& prompt,
                     TAnsiString& password) override;
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool withRetry) override;

protected:
    TDeployLog& log_;

private:
    using TClock = std::chrono::steady_clock;
    // A progress line at most this often, and at every tenth of the whole.
    static constexpr std::chrono::seconds ProgressSpacing{10};

    std::int64_t expected_ = 0;
    std::int64_t received_ = 0;
    int transferTenth_ = 0;
    TClock::time_point lastTransferLine_{};
    int extractionTenth_ = -1;
};

// A window text ("\r" between its lines) as one log line.
std::string LogTextOf(TAnsiStringView ansi);
