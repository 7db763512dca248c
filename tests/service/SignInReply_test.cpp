// The reply parse on its own, for the cases the window tests do not reach:
// the bounds of a further field, fields beyond the last slot, and which
// record fields a short reply leaves alone.

#include "service/SignInReply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Skipped = "ABCDEFGHIJKLMN"; // the 14 characters a further field skips

std::string SixHeaderFields() {
    return "1001*01/09/2023*29*0*x*S*";
}

TEST(ParseSignInReply, FurtherFieldKeepsCharacters15To64) {
    const std::string fifty(50, 'n');
    const std::string reply =
        SixHeaderFields() + Skipped + fifty + "DROPPED*" + Skipped + "*" + Skipped + "T*";
    TCustomerRecord customer;
    ParseSignInReply(TAnsiStringView(reply), customer);
    EXPECT_EQ(customer.CustomerName, TAnsiStringView(fifty));
    EXPECT_EQ(customer.Address, ""_ansi) << "a field of 14 characters gives nothing";
    EXPECT_EQ(customer.Town, "T"_ansi);
}

TEST(ParseSignInReply, FieldsBeyondTheElevenSlotsChangeNothing) {
    std::string reply = SixHeaderFields();
    for (int slot = 1; slot <= 11; ++slot) {
        reply += Skipped + "slot" + std::to_string(slot) + "*";
    }
    TCustomerRecord exact;
    ParseSignInReply(TAnsiStringView(reply), exact);

    TCustomerRecord longer;
    ParseSignInReply(TAnsiString(reply + Skipped + "extra1*" + Skipped + "extra2*tail"), longer);
    EXPECT_EQ(longer, exact);
    EXPECT_EQ(exact.Province, "slot5"_ansi);
    EXPECT_EQ(exact.TaxNumber, "slot6"_ansi);
}

TEST(ParseSignInReply, MissingInvoiceFieldsKeepTheirValuesWhileCustomerFieldsAreCleared) {
    TCustomerRecord customer;
    customer.Identifier = "abc"_ansi;
    customer.InvoiceDate = "earlier"_ansi;
    customer.Price = "earlier"_ansi;
    customer.CustomerName = "earlier"_ansi;
    customer.DownloadGate = "earlier"_ansi;
    ParseSignInReply("1002*"_ansi, customer);
    EXPECT_EQ(customer.InvoiceNumber, "1002"_ansi);
    EXPECT_EQ(customer.InvoiceDate, "earlier"_ansi);
    EXPECT_EQ(customer.Price, "earlier"_ansi);
    EXPECT_EQ(customer.CustomerName, ""_ansi);
    EXPECT_EQ(customer.DownloadGate, ""_ansi);
    EXPECT_EQ(customer.Identifier, "abc"_ansi);
}

TEST(ParseSignInReply, BytesAreTakenAsTheyCome) {
    TCustomerRecord customer;
    ParseSignInReply(
        TAnsiString(std::string("\xD1\r\n*\0x*", 7) + "3*4*5*6*" + Skipped + "Mu\xF1oz\r\n*"),
        customer);
    EXPECT_EQ(customer.InvoiceNumber, "\xD1\r\n"_ansi);
    EXPECT_EQ(customer.InvoiceDate, TAnsiStringView(std::string_view("\0x", 2)));
    EXPECT_EQ(customer.CustomerName, "Mu\xF1oz\r\n"_ansi);
}

} // namespace
