/*
 * Checks how a customer's record becomes the file name and the request address of an invoice. The
 * tests of the address and of the stored values start from the same sample record and change only
 * the fields they are about. InvoiceUrl is compared as text, so order, escapes and letter case all
 * count, while StoreEncodedSpaces is judged by the record it changes in place.
 */
#include "service/InvoiceRequest.h"

#include <gtest/gtest.h>

namespace {

// The first year is the given one minus one, unpadded: 10 gives 9_10, not 09_10.
TEST(InvoiceFileName, IsMadeFromTheSchoolYearWithoutLeadingZeros) {
    EXPECT_EQ(InvoiceFileName(24), "Factura23_24.pdf"_ansi);
    EXPECT_EQ(InvoiceFileName(10), "Factura9_10.pdf"_ansi);
}

// The values include spaces, an apostrophe, an accent and an empty town, so one address exercises
// each of these.
TCustomerRecord SignedInSchool() {
    TCustomerRecord c;
    c.Identifier = "abc123"_ansi;
    c.Password = "a b1"_ansi;
    c.InvoiceNumber = "1001"_ansi;
    c.InvoiceDate = "01/09/2023"_ansi;
    c.Price = "29,00"_ansi;
    c.Expenses = "0"_ansi;
    c.DownloadGate = "si"_ansi;
    c.CustomerName = "Colegio San Jos\xe9"_ansi;
    c.Address = "Calle D'Ors 1"_ansi;
    c.Town = ""_ansi;
    c.Province = "Madrid"_ansi;
    c.TaxNumber = "B 1234"_ansi;
    return c;
}

// The accent table writes \xe9 as %C3%a9, with a lower-case a; slashes and commas stay.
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
    c.TaxNumber = "\xf1"_ansi;
    const std::string url = InvoiceUrl("http://h/", c);
    EXPECT_NE(url.find("&nif=%C3%B1&"), std::string::npos) << url;
}

// The keys stay in place, so the number of parameters never varies.
TEST(InvoiceUrl, EmptyValuesAreSentAsEmptyParameters) {
    TCustomerRecord c = SignedInSchool();
    c.CustomerName = {};
    c.Address = {};
    const std::string url = InvoiceUrl("http://h/", c);
    EXPECT_NE(url.find("&nombre=&direccion=&localidad=&"), std::string::npos) << url;
}

TEST(StoreEncodedSpaces, KeepsTheFiveCustomerValuesWithEscapedSpaces) {
    TCustomerRecord c = SignedInSchool();
    StoreEncodedSpaces(c);
    EXPECT_EQ(c.CustomerName, "Colegio%20San%20Jos\xe9"_ansi) << "accents are not stored";
    EXPECT_EQ(c.Address, "Calle%20D'Ors%201"_ansi);
    EXPECT_EQ(c.TaxNumber, "B%201234"_ansi);
    EXPECT_EQ(c.Province, "Madrid"_ansi);
    EXPECT_EQ(c.Password, "a b1"_ansi) << "the others stay";
    EXPECT_EQ(c.InvoiceDate, "01/09/2023"_ansi);
}

} // namespace
