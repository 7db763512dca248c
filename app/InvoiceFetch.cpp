// The invoice: the sign-in's values sent back to the service, its answer
// saved as the invoice PDF in the installation folder.
#include "app/InstallationFlow.h"
#include "app/InstallationTexts.h"
#include "app/ViewCursor.h"
#include "platform/CodePages.h"
#include "service/FileDownload.h"
#include "service/InvoiceRequest.h"

void TInstallationFlow::FetchInvoice() {
    const TCustomerRecord asSignedIn = State.Customer;
    StoreEncodedSpaces(State.Customer);
    const std::u16string file = InstallFolderFile(
        State, codepages::AnsiToWide(InvoiceFileName(TInstallState::SchoolYearEnd)));
    TRequestOutcome outcome = TRequestOutcome::Failed;
    {
        const TDefaultCursorAtEnd cursor(view_);
        // On the worker, as every request: the window turns its own loop.
        worker_.Run([&] {
            outcome = GetIntoNewFile(HTTP, InvoiceUrl(Urls.ServiceBaseUrl, asSignedIn), file);
        });
    }
    if (outcome == TRequestOutcome::Failed) {
        view_.ShowMessage(texts::InvoiceFailed);
    } else if (outcome == TRequestOutcome::Completed) {
        view_.ShowMessage(texts::InvoiceSaved);
    }
}
