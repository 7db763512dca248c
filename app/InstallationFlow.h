#pragma once

// The installation without any GUI, as steps that take their inputs and
// return how they ended: the sign-in, the package download, the installation
// run (check, extract, delete, marker, invoice, shortcut) and the invoice on
// its own. Whatever shows the flow implements IFlowView: it is told the
// messages by id, the steps, the progress, and answers the archive
// component's questions.
//
// A window drives it through its event handlers (app/FormHandlers.h):
//
//   TInstallationFlow flow(view, urls);
//   flow.UseBaseFolder(documents);
//   if (flow.SignIn({identifier, password, person}) == TFlowOutcome::Done &&
//       DownloadAllowed(flow.State.Customer) &&
//       flow.DownloadPackage(flow.PackagePath()) == TFlowOutcome::Done) {
//       flow.Install({.Package = flow.PackagePath(), .DesktopFolder = desktop});
//   }
//
// A view without a window drives the same steps with inputs of its own (a
// package already in a folder, kept after the run; no invoice asked for) and
// answers the questions as a deployment needs.
//
// Each step runs on the view's thread and waits on the flow's worker; an
// archive error or a file that cannot be made ends the step with its
// outcome, its text shown through IFlowView::ShowError.

#include "app/FlowOutcome.h"
#include "app/FlowView.h"
#include "app/InstallState.h"
#include "app/WindowThreadPrompts.h"
#include "app/WindowWorker.h"
#include "archive/ZipArchiver.h"
#include "platform/FolderLock.h"
#include "service/FileDownload.h"
#include "service/HttpClient.h"
#include "service/ServiceUrls.h"
#include "service/SignIn.h"

#include <functional>
#include <string>
#include <string_view>

// What one installation run takes.
struct TInstallRequest {
    // The package to install from.
    std::u16string Package;
    // Deleted, with its resume note, once its items are extracted.
    bool DeletePackage = true;
    // The invoice is asked from the service and saved in the installation
    // folder; a run that has no service to ask leaves it.
    bool FetchInvoice = true;
    // An invoice fetched before (by a download for a computer room), copied
    // into the installation folder where FetchInvoice would save it; none
    // when empty.
    std::u16string InvoiceCopy{};
    // The second's pause before the package is looked at, which lets a
    // download that just ended settle; a package that lay in a folder
    // already needs none.
    bool PauseFirst = true;
    // Where the desktop shortcut goes; no shortcut when empty.
    std::u16string DesktopFolder;
    // An item left out by an answer (a password not given, a failure passed
    // over) fails the run, and nothing after the extraction takes place. A
    // window leaves that to the person who answered.
    bool EveryItem = false;
};

class TInstallationFlow {
public:
    explicit TInstallationFlow(IFlowView& view, TServiceUrls urls = {});
    TInstallationFlow(const TInstallationFlow&) = delete;
    TInstallationFlow& operator=(const TInstallationFlow&) = delete;

    // The installation folder is made (one level, outcome not examined) in
    // baseFolder, which needs no separator at its end.
    void UseBaseFolder(std::u16string_view baseFolder);

    // Holds folder for one run, for as long as the returned lock lives: take
    // it before a run writes there (the installation folder, a folder a
    // download goes into). When another run holds it, the person is told
    // (AnotherRunning), nothing is touched, and the caller's outcome is
    // Refused. A folder where no lock file can be made is not held, and the
    // run goes on: its first write says why it cannot.
    platform::TFolderLock HoldFolder(std::u16string_view folder);

    // Stores the identifier and password in State.Customer, asks the service
    // when they are valid and fills the record from its reply: Done, Usage,
    // SignInRefused, Network or Cancelled, each but Done and Cancelled with
    // its message.
    TFlowOutcome SignIn(const TSignInInputs& inputs);
    // The package into path (made anew, or resumed from a part left there
    // with its note), the hourglass shown meanwhile: Done, Network (with its
    // message), CannotWrite or Cancelled. With a conditional, Unchanged when
    // the service says that the copy it names is current (nothing is left
    // at path then), and the conditional receives the validators of the
    // package downloaded.
    TFlowOutcome DownloadPackage(std::u16string_view path,
                                 TConditionalDownload* conditional = nullptr);
    // The installation run: Done, PackageDamaged, CannotWrite or Cancelled.
    // A failed invoice is reported and the run goes on.
    TFlowOutcome Install(const TInstallRequest& request);
    // The invoice, asked with the signed-in record's values, into path: Done
    // or Network, each with its message; CannotWrite or Cancelled.
    TFlowOutcome FetchInvoice(std::u16string_view path);

    // Ends a waiting request at once, stops a running extraction at its next
    // progress event, and nothing further of a run takes place. From any
    // thread.
    void Cancel() noexcept { HTTP.Abort(); }
    bool Cancelled() const noexcept { return HTTP.Aborted(); }
    // True while a step waits on the worker: a second step must not start.
    bool Busy() const { return worker_.Running(); }

    // InstallFolder + "sendara.zip": where the window's run keeps the package.
    std::u16string PackagePath() const;

    TInstallState State;
    const TServiceUrls Urls;
    // The one HTTP client; every request runs on the worker.
    THttpClient HTTP;
    // The archive component, with the window's stored settings.
    TZipArchiver Archiver;

private:
    void BindEvents();
    // Runs a step; an error the run can meet (an archive error, a file that
    // cannot be made, written or read) ends it with its outcome after its
    // text has been shown. Failed requests are outcomes of the steps
    // themselves.
    TFlowOutcome Guarded(const std::function<TFlowOutcome()>& step);
    TFlowOutcome RunInstallation(const TInstallRequest& request);
    TFlowOutcome ExtractPackage(const TInstallRequest& request);
    void RemovePackage(const std::u16string& package);
    TFlowOutcome WriteMarker();
    void CopyInvoice(const std::u16string& invoice);
    void MakeShortcut(const std::u16string& desktopFolder);

    IFlowView& view_;
    // Every request, the extraction and the package's deletion run here, off
    // the view's thread; the events and questions come back through it.
    TWindowWorker worker_{view_};
    TWindowThreadPrompts prompts_{view_, worker_, [this] { return Cancelled(); }};
    // Set when the disk-full event cancelled the extraction (on the view's
    // thread, as every event of the flow).
    bool diskFull_ = false;
};

// The reply opened the download gate: its sixth field is not blank.
bool DownloadAllowed(const TCustomerRecord& customer);
