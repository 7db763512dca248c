// The invoice step: the sign-in's values sent back to the service, its
// answer saved as the invoice PDF.
#include "app/InstallationFlow.h"
#include "app/ViewCursor.h"
#include "service/FileDownload.h"
#include "service/InvoiceRequest.h"

TFlowOutcome TInstallationFlow::FetchInvoice(std::u16string_view path) {
    return Guarded([&] {
        view_.StepBegins(TFlowStep::FetchInvoice);
        const TCustomerRecord asSignedIn = State.Customer;
        StoreEncodedSpaces(State.Customer);
        TRequestOutcome outcome = TRequestOutcome::Failed;
        {
            const TDefaultCursorAtEnd cursor(view_);
            // On the worker, as every request: the view's thread turns its loop.
            worker_.Run([&] {
                outcome = GetIntoNewFile(HTTP, InvoiceUrl(Urls.ServiceBaseUrl, asSignedIn), path);
            });
        }
        switch (outcome) {
        case TRequestOutcome::Completed:
            view_.ShowMessage(TFlowMessage::InvoiceSaved);
            return TFlowOutcome::Done;
        case TRequestOutcome::NotModified: // never asked for
        case TRequestOutcome::Failed:
            view_.ShowMessage(TFlowMessage::InvoiceFailed);
            return TFlowOutcome::Network;
        case TRequestOutcome::Aborted:
            break;
        }
        return TFlowOutcome::Cancelled;
    });
}
