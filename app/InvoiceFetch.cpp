// The invoice: the sign-in's values sent back to the service, its answer
// saved as the invoice PDF in the installation folder.
#include "app/MainWindow.h"

#include "app/InstallationTexts.h"
#include "app/Messages.h"
#include "app/WaitCursor.h"
#include "service/FileDownload.h"
#include "service/InvoiceRequest.h"

void TForm1::FetchInvoice() {
    const TCustomerRecord asSignedIn = State.Customer;
    StoreEncodedSpaces(State.Customer);
    const std::string file = State.InstallFolder + InvoiceFileName(TInstallState::SchoolYearEnd);
    const TRequestOutcome outcome = [&] {
        const TDefaultCursorAtEnd cursor;
        return GetIntoNewFile(HTTP, InvoiceUrl(Urls.ServiceBaseUrl, asSignedIn), file);
    }();
    if (outcome == TRequestOutcome::Failed)
        ShowMessage(texts::InvoiceFailed);
    else if (outcome == TRequestOutcome::Completed)
        ShowMessage(texts::InvoiceSaved);
}
