/*
 * Gives each outcome of a flow step a fixed name, through a switch without a default so that
 * compilers can report a forgotten enumerator.
 */
#include "app/FlowOutcome.h"

std::string_view NameOf(TFlowOutcome outcome) {
    switch (outcome) {
    case TFlowOutcome::Done:
        return "Done";
    case TFlowOutcome::Unchanged:
        return "Unchanged";
    case TFlowOutcome::SignInRefused:
        return "SignInRefused";
    case TFlowOutcome::Usage:
        return "Usage";
    case TFlowOutcome::Network:
        return "Network";
    case TFlowOutcome::PackageDamaged:
        return "PackageDamaged";
    case TFlowOutcome::CannotWrite:
        return "CannotWrite";
    case TFlowOutcome::Cancelled:
        return "Cancelled";
    case TFlowOutcome::Refused:
        return "Refused";
    }
    // Only a value outside the enumerators gets here.
    return "?";
}
