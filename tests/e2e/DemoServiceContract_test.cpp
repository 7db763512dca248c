// The demo download service, as a separate program, answers what the
// program's own HTTP client sends, in the forms the program reads.
#include "service/HttpClient.h"
#include "service/QueryEncoding.h"
#include "service/SignInReply.h"
#include "tests/e2e/support/DemoServiceProcess.h"
#include "tools/demo-service/DemoPackage.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so each one talks to its own service process. The
// service is declared before the client and so outlives it on teardown.
class DemoServiceContract : public ::testing::Test {
protected:
    // The body of a 2xx reply; the status of any other.
    std::string Get(const std::string& url, int* failedStatus = nullptr) {
        // An error status arrives as an exception, and whatever the sink holds by then is dropped.
        // An empty result can therefore also be a 2xx reply with no body; only failedStatus tells
        // them apart, and it stays untouched on success.
        TMemorySink sink;
        try {
            client_.Get(url, sink);
        } catch (const EHttpError& error) {
            if (failedStatus) {
                *failedStatus = error.Status();
            }
            return {};
        }
        return sink.Data();
    }

    std::string SignInUrl(TAnsiStringView id, TAnsiStringView password) {
        // The name carries two bytes above 0x7F, so every sign-in here also sends accented text
        // through the query encoding.
        const TQueryParam params[] = {{"id", id},
                                      {"clave", password},
                                      {"persona", "Jos\xe9 Mu\xf1oz"_ansi, TAccentTable::Applied}};
        return BuildQueryUrl(service_.ServiceBaseUrl(), "ficha2.php", params);
    }

    DemoServiceProcess service_;
    THttpClient client_;
};

TEST_F(DemoServiceContract, TheBannerNamesTheDemoCredentials) {
    EXPECT_NE(service_.Banner().find("identifier demo  password sd24"), std::string::npos)
        << service_.Banner();
}

TEST_F(DemoServiceContract, ASignInReplyParsesIntoTheDemoSchool) {
    TCustomerRecord school;
    ParseSignInReply(TAnsiString(Get(SignInUrl("demo"_ansi, "sd24"_ansi))), school);
    EXPECT_EQ(school.InvoiceNumber, "2324-0001"_ansi);
    EXPECT_EQ(school.InvoiceDate, "01/09/2023"_ansi);
    EXPECT_EQ(school.Price, "29,00"_ansi);
    EXPECT_EQ(school.Expenses, "0,00"_ansi);
    EXPECT_EQ(school.DownloadGate, "si"_ansi);
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the b of
    // "blico" would join \xfa as \xfab, too large for a char.
    EXPECT_EQ(school.CustomerName, "Colegio P\xfa"
                                   "blico San Jos\xe9 de Calasanz"_ansi);
    EXPECT_EQ(school.Address, "Calle Mayor, 1"_ansi);
    EXPECT_EQ(school.Town, "Alcal\xe1 de Henares"_ansi);
    EXPECT_EQ(school.Province, "Madrid"_ansi);
    EXPECT_EQ(school.TaxNumber, "Q2800000J"_ansi);
}

TEST_F(DemoServiceContract, AWrongPasswordIsRefusedWithNo) {
    // A refusal is a 2xx reply whose body is "no"; an error status would make Get return an empty
    // string.
    EXPECT_EQ(Get(SignInUrl("demo"_ansi, "sd25"_ansi)), "no");
    EXPECT_EQ(Get(SignInUrl("Demo"_ansi, "sd24"_ansi)), "no")
        << "the program lowers the identifier";
}

TEST_F(DemoServiceContract, ThePackageComesWhole) {
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both binary packages on a mismatch.
    EXPECT_TRUE(Get(service_.PackageBaseUrl() + "sendara.zip") ==
                demo::BuildDemoPackage(demo::DemoPackageItems()));
}

TEST_F(DemoServiceContract, TheInvoiceGoesOnlyToItsSchool) {
    const std::string base = service_.ServiceBaseUrl() + "facturaDel.php?factura=1&fecha=2"
                                                         "&precio=29&gastos=0&nombre=Colegio"
                                                         "&direccion=&localidad=&provincia=&nif=";
    // Searching backwards from position 0 can match only there, so 0 means the body starts with
    // the PDF signature.
    EXPECT_EQ(Get(base + "&id=demo&con=sd24").rfind("%PDF-", 0), 0u);
    int status = 0;
    EXPECT_EQ(Get(base + "&id=demo&con=xxxx", &status), "");
    EXPECT_EQ(status, 403);
}

TEST_F(DemoServiceContract, UnknownPathsAreNotFound) {
    int status = 0;
    Get(service_.PackageBaseUrl() + "otro.zip", &status);
    EXPECT_EQ(status, 404);
}

} // namespace
