#pragma once

#include <string>

// The customer and invoice values of one sign-in. Every field holds
// Windows-1252 text, one byte a character. Empty until the sign-in fills it;
// the invoice request sends it back to the service.
struct TCustomerRecord {
    std::string Identifier;    // the school's identifier, lower-cased and trimmed
    std::string Password;      // four characters whenever a request is sent
    std::string InvoiceNumber; // reply field 1
    std::string InvoiceDate;   // reply field 2
    std::string Price;         // reply field 3
    std::string Expenses;      // reply field 4
    std::string DownloadGate;  // reply field 6: the download may start when not blank
    std::string CustomerName;  // further field 1
    std::string Address;       // further field 2
    std::string Town;          // further field 3
    std::string Province;      // further field 5
    std::string TaxNumber;     // further field 6

    bool operator==(const TCustomerRecord&) const = default;
};
