/*
 * Gives each step of the flow the fixed name a log uses; a new step needs its case here as well.
 */
#include "app/FlowView.h"

std::string_view NameOf(TFlowStep step) {
    switch (step) {
    case TFlowStep::SignIn:
        return "SignIn";
    case TFlowStep::Download:
        return "Download";
    case TFlowStep::CheckPackage:
        return "CheckPackage";
    case TFlowStep::Extract:
        return "Extract";
    case TFlowStep::RemovePackage:
        return "RemovePackage";
    case TFlowStep::WriteMarker:
        return "WriteMarker";
    case TFlowStep::FetchInvoice:
        return "FetchInvoice";
    case TFlowStep::CopyInvoice:
        return "CopyInvoice";
    case TFlowStep::MakeShortcut:
        return "MakeShortcut";
    }
    // The fallback for a value that is not an enumerator.
    return "?";
}
