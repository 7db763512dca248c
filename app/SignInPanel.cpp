// "Bajar Ficheros": the sign-in with the window panel's inputs, then the run
// when the reply opens the download gate.
#include "app/InstallationFlow.h"
#include "service/ServiceMessages.h"
#include "service/SignIn.h"
#include "service/TextTrim.h"

namespace {

// The message an outcome shows; empty for none.
std::string_view MessageOf(TSignInOutcome outcome) {
    switch (outcome) {
    case TSignInOutcome::PersonNameTooShort:
        return PersonNameMessage;
    case TSignInOutcome::InvalidIdentifiers:
        return InvalidIdentifiersMessage;
    case TSignInOutcome::ConnectionFailed:
        return ConnectionFailedMessage;
    case TSignInOutcome::Accepted:
    case TSignInOutcome::Aborted:
        break;
    }
    return {};
}

} // namespace

void TInstallationFlow::BotControlClick() {
    // One request at a time: a press while the worker signs in, downloads or
    // extracts is ignored.
    if (worker_.Running()) {
        return;
    }
    const TSignInInputs inputs{view_.EditText(TControl::id), view_.EditText(TControl::con),
                               view_.EditText(TControl::EditPersona)};
    // The request runs on the worker like every other; only the worker
    // touches the record until it has ended.
    TSignInOutcome outcome = TSignInOutcome::Aborted;
    worker_.Run([&] { outcome = SignIn(inputs, HTTP, Urls.ServiceBaseUrl, State.Customer); });
    if (const std::string_view message = MessageOf(outcome); !message.empty()) {
        view_.ShowMessage(message);
    }
    if (outcome == TSignInOutcome::Accepted) {
        view_.SetVisible(TControl::PanelControl, false);
    }
    if (!Trim(State.Customer.DownloadGate).empty()) {
        RunHandler("ButBajarZipClick", [this] { ButBajarZipClick(); });
    }
}
