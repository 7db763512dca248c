// The sign-in driven through the real window: typed inputs, "Bajar Ficheros",
// the request the service receives, the messages shown and the record filled.

#include "app/qt/QStringAnsi.h"
#include "service/ServiceMessages.h"
#include "support/SignInForm.h"
#include "tests/common/LoopbackSockets.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testhttp::TReply;

namespace {

const TAnsiString PersonMessage = PersonNameMessage;
const TAnsiString InvalidMessage = InvalidIdentifiersMessage;
const TAnsiString ConnectionMessage = ConnectionFailedMessage;

QString Ansi(TAnsiStringView text) {
    return AnsiToQString(text);
}

// ---- Inputs that fail validation: one message, nothing sent -------------

struct TInvalidCase {
    const char* Name;
    const char* Identifier;
    const char* Password;
    const char* Person;
    const TAnsiString* Message;
};

void PrintTo(const TInvalidCase& c, std::ostream* out) {
    *out << c.Name;
}

// The name is checked first: with a short name, a wrong password and no identifier, the name
// message is the one shown. The limit lies between "Ana Rui" with seven characters, refused, and
// "Ana Ruiz" with eight, accepted. Blanks do not count, so a name of blanks alone fails however
// long it is. The password must have exactly four characters, and four spaces are refused too.
const TInvalidCase InvalidCases[] = {
    {"NameOfSevenCharacters", "abc123", "k3y9", "Ana Rui", &PersonMessage},
    {"NoName", "abc123", "k3y9", "", &PersonMessage},
    {"NameOfBlanksOnly", "abc123", "k3y9", "          ", &PersonMessage},
    {"ShortNameAndWrongPasswordGiveOnlyTheNameMessage", "", "toolong", "Ana", &PersonMessage},
    {"PasswordOfFiveCharacters", "abc123", "k3y9x", "Ana Ruiz", &InvalidMessage},
    {"PasswordOfFourSpaces", "abc123", "    ", "Ana Ruiz", &InvalidMessage},
    {"PasswordOfThree", "abc123", "k3y", "Ana Ruiz", &InvalidMessage},
    {"NoIdentifier", "", "k3y9", "Ana Ruiz", &InvalidMessage},
    {"IdentifierOfBlanksOnly", "   ", "k3y9", "Ana Ruiz", &InvalidMessage},
};

class SignInValidation : public ::testing::TestWithParam<TInvalidCase> {};

TEST_P(SignInValidation, ShowsOneMessageAndSendsNothing) {
    const TInvalidCase& c = GetParam();
    TSignInForm window;
    window.SignIn(c.Identifier, c.Password, c.Person);
    EXPECT_EQ(window.Messages(), std::vector<TAnsiString>{*c.Message});
    EXPECT_EQ(window.Server.RequestCount(), 0u);
    EXPECT_TRUE(window.PanelShown());
}

INSTANTIATE_TEST_SUITE_P(Inputs, SignInValidation, ::testing::ValuesIn(InvalidCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SignInValidation, StoresIdentifierAndPasswordEvenWhenTheNameFails) {
    TSignInForm window;
    window.SignIn(" ABC123 ", " k3y9 ", "Ana");
    EXPECT_EQ(window.Program->Flow.State.Customer.Identifier, "abc123"_ansi);
    EXPECT_EQ(window.Program->Flow.State.Customer.Password, "k3y9"_ansi);
}

// ---- Accepted inputs: the request line the service receives -------------

struct TRequestCase {
    const char* Name;
    QString Identifier;
    QString Password;
    QString Person;
    std::string_view Query; // after "GET /sendara/ficha2.php?"
};

void PrintTo(const TRequestCase& c, std::ostream* out) {
    *out << c.Name;
}

const TRequestCase RequestCases[] = {
    {"NameOfEightCharacters", "abc123", "k3y9", "Ana Ruiz",
     "id=abc123&clave=k3y9&persona=Ana%20Ruiz"},
    {"NameTrimmed", "abc123", "k3y9", "   Ana Ruiz   ", "id=abc123&clave=k3y9&persona=Ana%20Ruiz"},
    {"IdentifierLoweredAndTrimmed", " ABC123 ", "k3y9", "Ana Ruiz",
     "id=abc123&clave=k3y9&persona=Ana%20Ruiz"},
    {"IdentifierKeepsItsAccentedCapital",
     Ansi("\xC1"
          "BC"_ansi),
     "k3y9", "Ana Ruiz", "id=%C3%81bc&clave=k3y9&persona=Ana%20Ruiz"},
    {"PasswordWithAnInnerSpace", "abc123", "k y9", "Ana Ruiz",
     "id=abc123&clave=k%20y9&persona=Ana%20Ruiz"},
    {"NameWithAccentsAndApostrophe", "abc123", "k3y9", Ansi("Jos\xE9 Mu\xF1oz D'Ors"_ansi),
     "id=abc123&clave=k3y9&persona=Jos%C3%a9%20Mu%C3%B1oz%20D%C2%B4Ors"},
    {"NameWithHashAndAmpersand", "abc123", "k3y9", Ansi("Ana # P\xE9rez & Co"_ansi),
     "id=abc123&clave=k3y9&persona=Ana%20%23%20P%C3%a9rez%20%26%20Co"},
};

class SignInRequest : public ::testing::TestWithParam<TRequestCase> {};

// The full request line is compared, which fixes the order id, clave, persona as well as the
// encoding.
TEST_P(SignInRequest, GoesOutWithTheEncodedValues) {
    const TRequestCase& c = GetParam();
    TSignInForm window;
    window.SignIn(c.Identifier, c.Password, c.Person);
    const auto requests = window.SignInRequests();
    // The messages are printed on failure because a refused input is the likely reason for a
    // missing request.
    ASSERT_EQ(requests.size(), 1u) << testing::PrintToString(window.Messages());
    EXPECT_EQ(requests[0].RequestLine,
              "GET /sendara/ficha2.php?" + std::string(c.Query) + " HTTP/1.1");
    EXPECT_FALSE(requests[0].Field("Pragma"));
    EXPECT_FALSE(requests[0].Field("Cache-control"));
    EXPECT_TRUE(window.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, SignInRequest, ::testing::ValuesIn(RequestCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- The service's reply ---------------------------------------------------

// Fields 1 to 5 of every test reply; the invoice values are those of Invoiced.
const std::string InvoiceFields = "1001*01/09/2023*29*0*x*";

// From the seventh field on, the first 14 characters are dropped: "ABCDEFGHIJKLMNColegio Sol"
// gives "Colegio Sol". The fields with "." and "28001" leave nothing in the expected record, where
// Town is empty. The table below builds replies from this string, so it must be defined above that
// table, as initialization follows the order of definition.
const std::string ParseExample = InvoiceFields + "S*"
                                                 "ABCDEFGHIJKLMNColegio Sol*"
                                                 "ABCDEFGHIJKLMNCalle Mayor 1*"
                                                 "ABCDEFGHIJKLMN.*"
                                                 "ABCDEFGHIJKLMN28001*"
                                                 "ABCDEFGHIJKLMNMadrid*"
                                                 "ABCDEFGHIJKLMNA00000000*";

// The reply's part of the record; every field left out is expected empty.
struct TReplyFields {
    TAnsiString InvoiceNumber = {};
    TAnsiString InvoiceDate = {};
    TAnsiString Price = {};
    TAnsiString Expenses = {};
    TAnsiString DownloadGate = {};
    TAnsiString CustomerName = {};
    TAnsiString Address = {};
    TAnsiString Town = {};
    TAnsiString Province = {};
    TAnsiString TaxNumber = {};
};

// The reply's fields with the invoice values of every test reply's header.
TReplyFields Invoiced(TReplyFields f) {
    f.InvoiceNumber = "1001"_ansi;
    f.InvoiceDate = "01/09/2023"_ansi;
    f.Price = "29"_ansi;
    f.Expenses = "0"_ansi;
    return f;
}

// The record after signing in as abc123 / k3y9 with that reply.
TCustomerRecord Signed(const TReplyFields& f) {
    return {"abc123"_ansi, "k3y9"_ansi, f.InvoiceNumber, f.InvoiceDate,
            f.Price,       f.Expenses,  f.DownloadGate,  f.CustomerName,
            f.Address,     f.Town,      f.Province,      f.TaxNumber};
}

struct TReplyCase {
    const char* Name;
    TReply Reply;
    const TAnsiString* Message; // nullptr: none
    TCustomerRecord Customer;   // after the sign-in
    // Whether ButBajarZipClick ran, not whether the download succeeded.
    bool DownloadRuns;
};

void PrintTo(const TReplyCase& c, std::ostream* out) {
    *out << c.Name;
}

const TReplyCase ReplyCases[] = {
    {"Refusal", TReply::Text("no"), &InvalidMessage, Signed({}), false},
    {"EmptyBody", TReply::Text(""), &ConnectionMessage, Signed({}), false},
    {"ServerError", TReply::Text("1001*x*", 500), &ConnectionMessage, Signed({}), false},
    {"NotFound", TReply::Text("1001*x*", 404), &ConnectionMessage, Signed({}), false},
    {"Redirect", TReply::Redirect(302, "http://127.0.0.1:9/ficha2.php"), &ConnectionMessage,
     Signed({}), false},
    {"ConnectionBrokenInTheBody",
     [] {
         TReply r = TReply::Text(InvoiceFields + "S*");
         r.CutAfter = 10;
         r.Ending = testhttp::TEnding::Reset;
         return r;
     }(),
     &ConnectionMessage, Signed({}), false},
    {"ParseExample", TReply::Text(ParseExample), nullptr,
     Signed(Invoiced({.DownloadGate = "S"_ansi,
                      .CustomerName = "Colegio Sol"_ansi,
                      .Address = "Calle Mayor 1"_ansi,
                      .Town = ""_ansi,
                      .Province = "Madrid"_ansi,
                      .TaxNumber = "A00000000"_ansi})),
     true},
    {"CapitalNoIsNoRefusal", TReply::Text("No"), nullptr, Signed({}), false},
    {"NoWithLineBreakIsNoRefusal", TReply::Text("no\r\n"), nullptr, Signed({}), false},
    {"ReplyWithoutStar", TReply::Text("<html><body>Error</body></html>"), nullptr, Signed({}),
     false},
    {"HeaderFieldsOnly", TReply::Text(InvoiceFields + "S*"), nullptr,
     Signed(Invoiced({.DownloadGate = "S"_ansi})), true},
    {"GateOfSpacesOnly", TReply::Text(InvoiceFields + "   *"), nullptr,
     Signed(Invoiced({.DownloadGate = "   "_ansi})), false},
    {"EmptyGate", TReply::Text(InvoiceFields + "*ABCDEFGHIJKLMNColegio Sol*"), nullptr,
     Signed(Invoiced({.CustomerName = "Colegio Sol"_ansi})), false},
    {"LastFieldWithoutStarIsIgnored",
     TReply::Text(ParseExample.substr(0, ParseExample.find("ABCDEFGHIJKLMNMadrid")) +
                  "ABCDEFGHIJKLMNMadrid"),
     nullptr,
     Signed(Invoiced({.DownloadGate = "S"_ansi,
                      .CustomerName = "Colegio Sol"_ansi,
                      .Address = "Calle Mayor 1"_ansi})),
     true},
    {"InvoiceNumberKeepsItsSpaces", TReply::Text(" 1001 *"), nullptr,
     Signed({.InvoiceNumber = " 1001 "_ansi}), false},
};

class SignInReply : public ::testing::TestWithParam<TReplyCase> {};

TEST_P(SignInReply, FillsTheRecordAndShowsItsMessage) {
    const TReplyCase& c = GetParam();
    TSignInForm window(c.Reply);
    window.SignIn("abc123", "k3y9", "Ana Ruiz");

    const bool accepted = c.Message == nullptr;
    EXPECT_EQ(window.Messages(),
              accepted ? std::vector<TAnsiString>{} : std::vector<TAnsiString>{*c.Message});
    EXPECT_EQ(window.Program->Flow.State.Customer, c.Customer);
    EXPECT_EQ(window.PanelShown(), !accepted);
    const bool downloadRan = window.HandlersRan().contains("ButBajarZipClick");
    EXPECT_EQ(downloadRan, c.DownloadRuns);
    EXPECT_EQ(window.SignInRequests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Replies, SignInReply, ::testing::ValuesIn(ReplyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(SignInConnection, UnreachableServiceShowsTheConnectionMessage) {
    const std::string base = "http://127.0.0.1:" + std::to_string(RefusingLoopbackPort()) + "/";
    TSignInForm window(TReply::Text("1*"), TServiceUrls{base + "sendara/", base});
    window.SignIn("abc123", "k3y9", "Ana Ruiz");
    EXPECT_EQ(window.Messages(), std::vector<TAnsiString>{ConnectionMessage});
    EXPECT_TRUE(window.PanelShown());
}

TEST(SignInConnection, FailedAttemptCanBeRepeated) {
    TSignInForm window;
    window.Server.Replies({TReply::Text("", 503), TReply::Text(ParseExample)});
    window.SignIn("abc123", "k3y9", "Ana Ruiz");
    QTest::mouseClick(window.Form->BotControl, Qt::LeftButton);
    EXPECT_EQ(window.Messages(), std::vector<TAnsiString>{ConnectionMessage});
    EXPECT_EQ(window.Program->Flow.State.Customer.CustomerName, "Colegio Sol"_ansi);
    EXPECT_FALSE(window.PanelShown());
}

// ---- While the request waits ---------------------------------------------

TReply StalledReply(const std::string& body) {
    TReply reply = TReply::Text(body);
    // The server holds this reply back until ReleaseStalled is called.
    reply.Stall = true;
    return reply;
}

TEST(SignInWaiting, SecondPressWhileTheRequestWaitsIsIgnored) {
    TSignInForm window(StalledReply(InvoiceFields + "   *"));
    QTimer::singleShot(0, [&] {
        window.Server.WaitForRequests(1);
        QTest::mouseClick(window.Form->BotControl, Qt::LeftButton);
        window.Server.ReleaseStalled();
    });
    window.SignIn("abc123", "k3y9", "Ana Ruiz");
    EXPECT_EQ(window.SignInRequests().size(), 1u);
    EXPECT_TRUE(window.Messages().empty());
    EXPECT_EQ(window.HandlersRan(),
              (QStringList{"ButComprarClick", "BotControlClick", "BotControlClick"}));
    EXPECT_EQ(window.Program->Flow.State.Customer.InvoiceNumber, "1001"_ansi);
}

TEST(SignInWaiting, ClosingTheWindowEndsTheRequestWithoutAMessage) {
    TSignInForm window(StalledReply("never sent"));
    QTimer::singleShot(0, [&] {
        window.Server.WaitForRequests(1);
        window.Form->close();
    });
    window.SignIn("abc123", "k3y9", "Ana Ruiz");
    EXPECT_TRUE(window.Messages().empty());
    EXPECT_FALSE(window.Form->isVisible());
    EXPECT_TRUE(window.Program->Flow.State.Customer.InvoiceNumber.empty());
}

} // namespace
