#pragma once

// One deployment run: the installation flow's steps, driven for a school's
// computer room instead of by a person at the window.
//
// - --download-to: sign in, download the package into the folder (under a
//   temporary name, moved into place once complete and checked), fetch the
//   invoice once per school year, and write the package's note. A folder
//   whose package is still the service's (a conditional request answered
//   304) downloads nothing.
// - --from: check the folder's package against its note (size, SHA-256)
//   and install it as the window's run does, reading the folder and never
//   changing it; the invoice is copied from there. No network.
// - neither: sign in, download and install, as the window does.
//
// Each returns its exit code; whatever the window would have shown is on
// the view, the options and the outcome in the log.

#include "app/FormHandlers.h"
#include "app/InstallationFlow.h"
#include "app/deploy/DeployLog.h"
#include "app/deploy/DeployOptions.h"
#include "app/deploy/ExitCode.h"
#include "app/deploy/PackageNote.h"
#include "platform/Folders.h"
#include "platform/ProcessAccount.h"

#include <functional>
#include <optional>
#include <string>

// Where a deployment installs: the user's folders as the window finds them,
// and the machine's for --all-users.
struct TDeployFolders {
    TStartFolders User;
    std::function<std::u16string()> MachineDocuments = [] {
        return GetSpecialFolder(CSIDL_COMMON_DOCUMENTS, false);
    };
    std::function<std::u16string()> MachineDesktop = [] {
        return GetSpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY, true);
    };
};

// What the program gives a run besides its options. Tests put their own here.
struct TDeploySetup {
    TServiceUrls Urls;
    TDeployFolders Folders;
    std::function<bool()> RunsAsSystem = platform::RunsAsLocalSystem;
};

class TDeploymentRun {
public:
    // flow: made with the run's view (unattended, or a window that shows
    // the progress), with the setup's URLs.
    TDeploymentRun(const TDeployOptions& options, TInstallationFlow& flow, TDeployLog& log,
                   const TDeploySetup& setup);
    TDeploymentRun(const TDeploymentRun&) = delete;
    TDeploymentRun& operator=(const TDeploymentRun&) = delete;

    TExitCode Run();
    // From any thread: the run stops at its next step, Cancelled.
    void Cancel() noexcept { flow_.Cancel(); }

private:
    TExitCode DownloadTo();
    TExitCode Install();
    // The sign-in with the credentials file's inputs; Installed when the
    // download may follow.
    TExitCode SignIn();
    // The package of --from checked against its note.
    TExitCode CheckShared(const TPackageNote& note, const std::u16string& package);
    // The package just downloaded is an archive the reader can open.
    bool OpensAsArchive(const std::u16string& package);
    // The base folder and desktop of an installation.
    struct TTarget {
        std::u16string Base;
        std::u16string Desktop;
    };
    std::optional<TTarget> TargetFolders();
    TExitCode Ended(TFlowOutcome outcome);

    const TDeployOptions& options_;
    TDeployLog& log_;
    const TDeploySetup& setup_;
    TInstallationFlow& flow_;
};
