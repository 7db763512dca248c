#pragma once

// The deployment tool's exit codes, which a deployment tool reads (and the
// README documents): one per way a run ends.

#include "app/FlowOutcome.h"

enum class TExitCode : int {
    Installed = 0,      // installed; with --download-to, downloaded (or still current)
    SignInRefused = 1,  // the service refused the sign-in
    Usage = 2,          // the command line or the credentials file cannot be taken
    Network = 3,        // the service could not be reached, or the download failed
    PackageDamaged = 4, // the package is damaged, or does not match its note
    CannotWrite = 5,    // disk full, a folder not writable or refused
    Cancelled = 6,      // Ctrl-C, SIGTERM, the end of the session
    Refused = 7,        // Windows: SYSTEM without a machine-wide or given folder
    FolderBusy = 8,     // another run holds the folder: nothing was touched; try again later
};

TExitCode ExitCodeOf(TFlowOutcome outcome);
