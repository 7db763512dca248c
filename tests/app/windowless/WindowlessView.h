#pragma once

// A view of the installation flow without any window, as a deployment tool's
// will be: it notes what the flow reports (messages by id, errors, steps,
// progress) and answers every question as an unattended run must: overwrite
// always; no password to give; a failed item stops the extraction.

#include "app/FlowOutcome.h"
#include "app/FlowView.h"
#include "app/WakeUps.h"

#include <ostream>
#include <string>
#include <vector>

// Names in test failures instead of bytes.
inline void PrintTo(TFlowOutcome outcome, std::ostream* out) {
    *out << NameOf(outcome);
}
inline void PrintTo(TFlowMessage message, std::ostream* out) {
    *out << NameOf(message);
}
inline void PrintTo(TFlowStep step, std::ostream* out) {
    *out << NameOf(step);
}

class TWindowlessView final : public TWindowlessThread<IFlowView> {
public:
    void ShowMessage(TFlowMessage message) override { Messages.push_back(message); }
    void ShowError(std::string_view utf8) override { Errors.emplace_back(utf8); }
    void StepBegins(TFlowStep step) override { Steps.push_back(step); }
    void TransferBegin(std::int64_t expectedLength) override {
        Transfers.push_back({'B', expectedLength});
    }
    void TransferProgress(std::int64_t count) override { Transfers.push_back({'W', count}); }
    void TransferEnd() override { Transfers.push_back({'E', 0}); }
    void ExtractionProgress(double percent) override { Percents.push_back(percent); }
    void SetHourglass(bool) override {}

    TZFOverwriteAnswer ConfirmOverwrite(const std::u16string& text) override {
        Questions.push_back(text);
        return TZFOverwriteAnswer::YesToAll;
    }
    bool AskPassword(const std::u16string& caption, const std::u16string&, TAnsiString&) override {
        Questions.push_back(caption);
        return false;
    }
    TZFFailureAnswer ConfirmFailure(const std::u16string& text, bool) override {
        Questions.push_back(text);
        return TZFFailureAnswer::Abort;
    }

    struct TTransfer {
        char Event; // 'B'egin, 'W'ork, 'E'nd
        std::int64_t Value;
    };
    std::vector<TFlowMessage> Messages;
    std::vector<std::string> Errors;
    std::vector<TFlowStep> Steps;
    std::vector<TTransfer> Transfers;
    std::vector<double> Percents;
    std::vector<std::u16string> Questions;

private:
};
