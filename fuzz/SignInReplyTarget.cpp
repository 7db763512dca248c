// Fuzz target: any bytes as the service's sign-in reply.

#include "fuzz/FuzzCheck.h"

#include "service/SignInReply.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    TCustomerRecord customer;
    ParseSignInReply(TAnsiStringView(reply), customer);
    // Of a further field only characters 15 to 64 are kept.
    for (const TAnsiString* kept : {&customer.CustomerName, &customer.Address, &customer.Town,
                                    &customer.Province, &customer.TaxNumber}) {
        FuzzCheck(kept->size() <= 50, "a further field keeps at most 50 characters");
    }
    FuzzCheck(customer.Town != "."_ansi && customer.TaxNumber != "."_ansi, "\".\" means none");
    // Every value read lies between two "*" of the reply.
    for (const TAnsiString* value :
         {&customer.InvoiceNumber, &customer.InvoiceDate, &customer.Price, &customer.Expenses,
          &customer.DownloadGate, &customer.CustomerName, &customer.Address}) {
        FuzzCheck(value->Bytes().find('*') == std::string::npos, "no value holds a \"*\"");
        FuzzCheck(value->empty() || reply.find(value->Bytes()) != std::string_view::npos,
                  "every value comes from the reply");
    }
    return 0;
}
