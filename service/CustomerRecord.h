#pragma once

#include "platform/AnsiString.h"

// The customer and invoice values of one sign-in, Windows-1252 text. Empty
// until the sign-in fills it; the invoice request sends it back to the service.
struct TCustomerRecord {
    TAnsiString Identifier;    // the school's identifier, lower-cased and trimmed
    TAnsiString Password;      // four characters whenever a request is sent
    TAnsiString InvoiceNumber; // reply field 1
    TAnsiString InvoiceDate;   // reply field 2
    TAnsiString Price;         // reply field 3
    TAnsiString Expenses;      // reply field 4
    TAnsiString DownloadGate;  // reply field 6: the download may start when not blank
    TAnsiString CustomerName;  // further field 1
    TAnsiString Address;       // further field 2
    TAnsiString Town;          // further field 3
    TAnsiString Province;      // further field 5
    TAnsiString TaxNumber;     // further field 6

    bool operator==(const TCustomerRecord&) const = default;
};
