#pragma once

// How a step of the installation flow ended. A window shows what each means
// as it goes; a deployment tool maps each to its exit code.

#include <string_view>

enum class TFlowOutcome {
    Done,           // signed in, downloaded, installed: the step did its job
    Unchanged,      // the package at hand is still the service's: nothing was downloaded
    SignInRefused,  // the service refused the identifier or the password
    Usage,          // the inputs are not valid: nothing was sent
    Network,        // the service could not be reached, or the transfer failed
    PackageDamaged, // the package is missing, empty, not an archive, or left items out
    CannotWrite,    // the disk is full, or a file or folder cannot be made
    Cancelled,      // the run was cancelled (the window closed)
    Refused,        // the run may not take place as asked (another run holds the folder)
};

// The outcome's name as a log gives it ("Done", "SignInRefused", ...).
std::string_view NameOf(TFlowOutcome outcome);
