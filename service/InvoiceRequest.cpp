#include "service/InvoiceRequest.h"

#include "service/QueryEncoding.h"

#include <array>

TAnsiString InvoiceFileName(int schoolYearEnd) {
    return TAnsiString("Factura" + std::to_string(schoolYearEnd - 1) + "_" +
                       std::to_string(schoolYearEnd) + ".pdf");
}

std::string InvoiceUrl(std::string_view serviceBaseUrl, const TCustomerRecord& c) {
    constexpr auto Plain = TAccentTable::NotApplied;
    constexpr auto Accents = TAccentTable::Applied;
    // A new parameter needs the 11 raised too, as a surplus entry does not compile.
    const std::array<TQueryParam, 11> params{{
        {"factura", c.InvoiceNumber, Plain},
        {"fecha", c.InvoiceDate, Plain},
        {"precio", c.Price, Plain},
        {"gastos", c.Expenses, Plain},
        {"nombre", c.CustomerName, Accents},
        {"direccion", c.Address, Accents},
        {"localidad", c.Town, Accents},
        {"provincia", c.Province, Accents},
        {"nif", c.TaxNumber, Plain},
        {"id", c.Identifier, Plain},
        {"con", c.Password, Plain},
    }};
    return BuildQueryUrl(serviceBaseUrl, "facturaDel.php", params);
}

void StoreEncodedSpaces(TCustomerRecord& c) {
    for (TAnsiString* value : {&c.CustomerName, &c.Address, &c.Town, &c.TaxNumber, &c.Province}) {
        *value = EncodeSpaces(*value);
    }
}
