// The sign-in step: the request on the worker, its outcome's message on the
// view's thread.
#include "app/InstallationFlow.h"

TFlowOutcome TInstallationFlow::SignIn(const TSignInInputs& inputs) {
    view_.StepBegins(TFlowStep::SignIn);
    // Only the worker touches the record until it has ended.
    TSignInOutcome outcome = TSignInOutcome::Aborted;
    worker_.Run([&] { outcome = ::SignIn(inputs, HTTP, Urls.ServiceBaseUrl, State.Customer); });
    switch (outcome) {
    case TSignInOutcome::Accepted:
        return TFlowOutcome::Done;
    case TSignInOutcome::PersonNameTooShort:
        view_.ShowMessage(TFlowMessage::PersonName);
        return TFlowOutcome::Usage;
    case TSignInOutcome::InvalidIdentifiers:
        view_.ShowMessage(TFlowMessage::InvalidIdentifiers);
        return TFlowOutcome::Usage;
    case TSignInOutcome::Refused:
        view_.ShowMessage(TFlowMessage::InvalidIdentifiers);
        return TFlowOutcome::SignInRefused;
    case TSignInOutcome::ConnectionFailed:
        view_.ShowMessage(TFlowMessage::ConnectionFailed);
        return TFlowOutcome::Network;
    case TSignInOutcome::Aborted:
        break;
    }
    return TFlowOutcome::Cancelled;
}
