// The package download step: the package into a file of its own, resumed
// where a part is left, with the hourglass shown while it arrives.
#include "app/InstallationFlow.h"
#include "app/ViewCursor.h"
#include "platform/CodePages.h"
#include "service/FileDownload.h"

TFlowOutcome TInstallationFlow::DownloadPackage(std::u16string_view path,
                                                TConditionalDownload* conditional) {
    return Guarded([&] {
        view_.StepBegins(TFlowStep::Download);
        const THourglass hourglass(view_);
        // Receiving and writing the body runs on the worker, so the view's
        // thread turns its loop however fast the pieces come, also while a
        // broken transfer waits to be resumed.
        TRequestOutcome outcome = TRequestOutcome::Failed;
        worker_.Run([&] {
            outcome = GetResumable(
                HTTP, Urls.PackageBaseUrl + codepages::WideToAnsi(State.PackageFileName).Bytes(),
                path, conditional);
        });
        switch (outcome) {
        case TRequestOutcome::Completed:
            return TFlowOutcome::Done;
        case TRequestOutcome::NotModified:
            return TFlowOutcome::Unchanged;
        case TRequestOutcome::Failed:
            view_.ShowMessage(TFlowMessage::ConnectionFailed);
            return TFlowOutcome::Network;
        case TRequestOutcome::Aborted:
            break;
        }
        return TFlowOutcome::Cancelled;
    });
}
