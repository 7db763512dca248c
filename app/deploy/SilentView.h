#pragma once

// The view of a deployment run whose window shows its progress (--silent):
// the window's handlers show the steps, the transfer and the extraction on
// the window's working screen, and its event loop turns while the flow
// waits; every message, error and question is the unattended view's (the
// log, the answers a deployment needs), so no box ever shows.

#include "app/deploy/UnattendedView.h"

class TSilentView final : public TUnattendedView {
public:
    // window: the window's handlers, the view a window's flow has.
    TSilentView(IFlowView& window, TDeployLog& log) : TUnattendedView(log), window_(window) {}

    void StepBegins(TFlowStep step) override;
    void TransferBegin(std::int64_t expectedLength) override;
    void TransferProgress(std::int64_t count) override;
    void TransferEnd() override;
    void ExtractionProgress(double percent) override;
    void SetHourglass(bool on) override { window_.SetHourglass(on); }

    void ProcessMessages() override { window_.ProcessMessages(); }
    void WaitForEvents() override { window_.WaitForEvents(); }
    void WaitForEventsAtMost(std::chrono::milliseconds atMost) override {
        window_.WaitForEventsAtMost(atMost);
    }
    void WakeUp() override { window_.WakeUp(); }

private:
    IFlowView& window_;
};
