#pragma once

// The program as a deployment tool: what it does when it is given arguments.
// Each entry point calls it before it makes any window:
//
//   const auto arguments = platform::ProgramArguments(argc, argv);
//   if (arguments.size() > 1) {
//       return RunDeploymentProgram({arguments.begin() + 1, arguments.end()}, syntax, setup);
//   }
//
// It reads the switches (a usage error ends the run with exit code 2 before
// anything is done), opens the log, watches for a stop (Ctrl-C, SIGTERM, the
// end of the session: exit code 6) and runs the deployment without any
// window, or, for --silent, through the window the program hands it.

#include "app/deploy/DeploymentRun.h"
#include "platform/ProgramArguments.h"

#include <functional>
#include <span>
#include <string>

// Runs a deployment whose window shows its progress (--silent): the window's
// program makes its window and a flow that shows on it, hands the flow to
// run on the window's thread, and closes the window when run returns.
using TRunWithWindow =
    std::function<TExitCode(TDeployLog& log, const TServiceUrls& urls,
                            const std::function<TExitCode(TInstallationFlow& flow)>& run)>;

struct TDeployProgramSetup {
    TSwitchSyntax Syntax =
        platform::TakesSlashSwitches() ? TSwitchSyntax::GnuAndWindows : TSwitchSyntax::Gnu;
    TDeploySetup Run;
    // None: --silent runs as --unattended does.
    TRunWithWindow WithWindow;
    // Added to the log when a run cannot write (Windows names Controlled
    // Folder Access there).
    std::string CannotWriteHint;
};

// arguments: UTF-8, without the program's name. Returns the exit code.
int RunDeploymentProgram(std::span<const std::string> arguments, const TDeployProgramSetup& setup);
