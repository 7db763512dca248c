#pragma once

// The invoice request: the customer and invoice values of the sign-in sent
// back to the service's "facturaDel.php", whose answer is the invoice PDF.

#include "service/CustomerRecord.h"

#include <string>
#include <string_view>

// "Factura" + the school-year label + ".pdf": "Factura23_24.pdf" for 24,
// "Factura9_10.pdf" for 10 (no leading zeros).
TAnsiString InvoiceFileName(int schoolYearEnd);

// The invoice URL with its eleven parameters in order, each value in its wire
// form; the four address values get the accent table. customer holds the
// values as the sign-in gave them.
std::string InvoiceUrl(std::string_view serviceBaseUrl, const TCustomerRecord& customer);

// The customer values the record keeps after the request: name, address,
// town, province and tax number with every space as "%20".
void StoreEncodedSpaces(TCustomerRecord& customer);
