// The first half of "Bajar Ficheros"'s run: the package into the installation
// folder, with the hourglass shown while it arrives.
#include "app/InstallationFlow.h"
#include "app/ViewCursor.h"
#include "app/WindowTexts.h"
#include "platform/CodePages.h"
#include "service/FileDownload.h"
#include "service/ServiceMessages.h"

bool TInstallationFlow::DownloadPackage() {
    view_.SetVisible(TControl::ProgressBar1, true);
    view_.SetCaption(TControl::LabelNota, texts::Downloading);
    const THourglass hourglass(view_);
    // Receiving and writing the body runs on the worker, so the window turns
    // its event loop however fast the pieces come, also while a broken
    // transfer waits to be resumed; the progress events come back to the
    // window's thread.
    TRequestOutcome outcome = TRequestOutcome::Failed;
    worker_.Run([&] {
        outcome =
            GetResumable(HTTP, Urls.PackageBaseUrl + codepages::WideToAnsi(State.PackageFileName),
                         InstallFolderFile(State, State.PackageFileName));
    });
    if (outcome == TRequestOutcome::Failed) {
        view_.ShowMessage(ConnectionFailedMessage);
        // The program ends once the running handler has returned.
        view_.Terminate();
    }
    return outcome == TRequestOutcome::Completed;
}
