#include "app/deploy/UnattendedView.h"

#include "platform/CodePages.h"

#include <string>

std::string LogTextOf(TAnsiStringView ansi) {
    std::string text = codepages::AnsiToUtf8(ansi);
    for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at)) {
        text.replace(at, 1, " | ");
    }
    return text;
}

void TUnattendedView::ShowMessage(TFlowMessage message) {
    log_.Shown("Message " + std::string(NameOf(message)) + ": " + LogTextOf(TextOf(message)));
}

void TUnattendedView::ShowError(std::string_view utf8) {
    log_.Shown("Error: " + std::string(utf8));
}

void TUnattendedView::StepBegins(TFlowStep step) {
    log_.Line("Step " + std::string(NameOf(step)));
}

void TUnattendedView::TransferBegin(std::int64_t expectedLength) {
    expected_ = expectedLength;
    received_ = 0;
    transferTenth_ = 0;
    lastTransferLine_ = TClock::now();
    log_.Line(expectedLength > 0 ? "Transfer begins: " + std::to_string(expectedLength) + " bytes"
                                 : std::string("Transfer begins: length not announced"));
}

void TUnattendedView::TransferProgress(std::int64_t count) {
    received_ = count;
    const int tenth = expected_ > 0 ? static_cast<int>(count * 10 / expected_) : 0;
    const auto now = TClock::now();
    if (tenth <= transferTenth_ && now - lastTransferLine_ < ProgressSpacing) {
        return;
    }
    transferTenth_ = std::max(tenth, transferTenth_);
    lastTransferLine_ = now;
    std::string line = "Received " + std::to_string(count) + " bytes";
    if (expected_ > 0) {
        line += " of " + std::to_string(expected_) + " (" +
                std::to_string(count * 100 / expected_) + " %)";
    }
    log_.Line(line);
}

void TUnattendedView::TransferEnd() {
    log_.Line("Transfer ends: " + std::to_string(received_) + " bytes");
}

void TUnattendedView::ExtractionProgress(double percent) {
    const int tenth = static_cast<int>(percent / 10);
    if (tenth <= extractionTenth_) {
        return;
    }
    extractionTenth_ = tenth;
    log_.Line("Extracted " + std::to_string(tenth * 10) + " %");
}

TZFOverwriteAnswer TUnattendedView::ConfirmOverwrite(const std::u16string& text) {
    log_.Line("Question \"" + codepages::WideToUtf8(text) + "\": answered yes to all");
    return TZFOverwriteAnswer::YesToAll;
}

bool TUnattendedView::AskPassword(const std::u16string& caption, const std::u16string& prompt,
                                  TAnsiString&) {
    log_.Shown("Question \"" + codepages::WideToUtf8(caption) + " " +
               codepages::WideToUtf8(prompt) +
               "\": an unattended run gives no password, so the item is left out");
    return false;
}

TZFFailureAnswer TUnattendedView::ConfirmFailure(const std::u16string& text, bool) {
    log_.Shown("Question \"" + codepages::WideToUtf8(text) +
               "\": an unattended run stops the extraction");
    return TZFFailureAnswer::Abort;
}
