#pragma once

#include <string>

namespace demo {

// The values facturaDel.php receives, already decoded (UTF-8).
struct TInvoiceValues {
    std::string InvoiceNumber;
    std::string InvoiceDate;
    std::string Price;
    std::string Expenses;
    std::string CustomerName;
    std::string Address;
    std::string Town;
    std::string Province;
    std::string TaxNumber;
};

// A one-page PDF invoice for the edition, naming the customer with the given
// values. Throws std::runtime_error when the PDF library fails.
std::string MakeInvoicePdf(const TInvoiceValues& values);

} // namespace demo
