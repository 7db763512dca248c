/*
 * Checks how a customer's invoice request is put together: the PDF's name from a school year, the
 * facturaDel.php URL with its query values, and the record with its spaces escaped for keeping.
 * The URL and storage tests start from one sample record and change at most a few fields of it, so
 * a new value there alters what several tests expect.
 */
#include "service/InvoiceRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(InvoiceFileName, IsMadeFromTheSchoolYearWithoutLeadingZeros) {
    EXPECT_EQ(InvoiceFileName(24), "Factura23_24.pdf");
    EXPECT_EQ(InvoiceFileName(10), "Factura9_10.pdf");
}

// The values bring in what the encodings treat differently: spaces, an accent, an apostrophe,
// slashes and a comma that stay, and an empty town.
TCustomerRecord SignedInSchool() {
    TCustomerRecord c;
    c.Identifier = "abc123";
    c.Password = "a b1";
    c.InvoiceNumber = "1001";
    c.InvoiceDate = "01/09/2023";
    c.Price = "29,00";
    c.Expenses = "0";
    c.DownloadGate = "si";
    c.CustomerName = "Colegio San Jos\xe9";
    c.Address = "Calle D'Ors 1";
    c.Town = "";
    c.Province = "Madrid";
    c.TaxNumber = "B 1234";
    return c;
}

TEST(InvoiceUrl, CarriesTheElevenValuesInOrderInTheirWireForms) {
    EXPECT_EQ(InvoiceUrl("http://127.0.0.1:18023/sendara/", SignedInSchool()),
              "http://127.0.0.1:18023/sendara/facturaDel.php?factura=1001&fecha=01/09/2023"
              "&precio=29,00&gastos=0&nombre=Colegio%20San%20Jos%C3%a9"
              "&direccion=Calle%20D%C2%B4Ors%201&localidad=&provincia=Madrid&nif=B%201234"
              "&id=abc123&con=a%20b1");
}

// The tax number gets no accent table: its characters go out escaped, not
// as the table would write them, and never as "?".
TEST(InvoiceUrl, ATaxNumberWithAnEnyeIsEscaped) {
    TCustomerRecord c = SignedInSchool();
    c.TaxNumber = "\xf1";
    const std::string url = InvoiceUrl("http://h/", c);
    EXPECT_NE(url.find("&nif=%C3%B1&"), std::string::npos) << url;
}

TEST(InvoiceUrl, EmptyValuesAreSentAsEmptyParameters) {
    TCustomerRecord c = SignedInSchool();
    c.CustomerName.clear();
    c.Address.clear();
    const std::string url = InvoiceUrl("http://h/", c);
    EXPECT_NE(url.find("&nombre=&direccion=&localidad=&"), std::string::npos) << url;
}

TEST(StoreEncodedSpaces, KeepsTheFiveCustomerValuesWithEscapedSpaces) {
    TCustomerRecord c = SignedInSchool();
    // Changes the record in place and touches spaces alone: the apostrophe and \xe9 stay, unlike
    // in the URL.
    StoreEncodedSpaces(c);
    EXPECT_EQ(c.CustomerName, "Colegio%20San%20Jos\xe9") << "accents are not stored";
    EXPECT_EQ(c.Address, "Calle%20D'Ors%201");
    EXPECT_EQ(c.TaxNumber, "B%201234");
    EXPECT_EQ(c.Province, "Madrid");
    EXPECT_EQ(c.Password, "a b1") << "the others stay";
    EXPECT_EQ(c.InvoiceDate, "01/09/2023");
}

} // namespace
