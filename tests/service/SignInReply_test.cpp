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
    ParseSignInReply(reply, customer);
    EXPECT_EQ(customer.CustomerName, fifty);
    EXPECT_EQ(customer.Address, "") << "a field of 14 characters gives nothing";
    EXPECT_EQ(customer.Town, "T");
}

TEST(ParseSignInReply, FieldsBeyondTheElevenSlotsChangeNothing) {
    std::string reply = SixHeaderFields();
    for (int slot = 1; slot <= 11; ++slot) {
        reply += Skipped + "slot" + std::to_string(slot) + "*";
    }
    TCustomerRecord exact;
    ParseSignInReply(reply, exact);

    TCustomerRecord longer;
    ParseSignInReply(reply + Skipped + "extra1*" + Skipped + "extra2*tail", longer);
    EXPECT_EQ(longer, exact);
    EXPECT_EQ(exact.Province, "slot5");
    EXPECT_EQ(exact.TaxNumber, "slot6");
}

TEST(ParseSignInReply, MissingInvoiceFieldsKeepTheirValuesWhileCustomerFieldsAreCleared) {
    TCustomerRecord customer;
    customer.Identifier = "abc";
    customer.InvoiceDate = "earlier";
    customer.Price = "earlier";
    customer.CustomerName = "earlier";
    customer.DownloadGate = "earlier";
    ParseSignInReply("1002*", customer);
    EXPECT_EQ(customer.InvoiceNumber, "1002");
    EXPECT_EQ(customer.InvoiceDate, "earlier");
    EXPECT_EQ(customer.Price, "earlier");
    EXPECT_EQ(customer.CustomerName, "");
    EXPECT_EQ(customer.DownloadGate, "");
    EXPECT_EQ(customer.Identifier, "abc");
}

TEST(ParseSignInReply, BytesAreTakenAsTheyCome) {
    TCustomerRecord customer;
    ParseSignInReply(std::string("\xD1\r\n*\0x*", 7) + "3*4*5*6*" + Skipped + "Mu\xF1oz\r\n*",
                     customer);
    EXPECT_EQ(customer.InvoiceNumber, "\xD1\r\n");
    EXPECT_EQ(customer.InvoiceDate, std::string("\0x", 2));
    EXPECT_EQ(customer.CustomerName, "Mu\xF1oz\r\n");
}

} // namespace
