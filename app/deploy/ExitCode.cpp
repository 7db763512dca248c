#include "app/deploy/ExitCode.h"

TExitCode ExitCodeOf(TFlowOutcome outcome) {
    switch (outcome) {
    case TFlowOutcome::Done:
    case TFlowOutcome::Unchanged:
        return TExitCode::Installed;
    case TFlowOutcome::SignInRefused:
        return TExitCode::SignInRefused;
    case TFlowOutcome::Usage:
        return TExitCode::Usage;
    case TFlowOutcome::Network:
        return TExitCode::Network;
    case TFlowOutcome::PackageDamaged:
        return TExitCode::PackageDamaged;
    case TFlowOutcome::CannotWrite:
        return TExitCode::CannotWrite;
    case TFlowOutcome::Cancelled:
        return TExitCode::Cancelled;
    case TFlowOutcome::Refused:
        // The flow refuses a run only when another one holds its folder.
        return TExitCode::FolderBusy;
    }
    return TExitCode::CannotWrite;
}
