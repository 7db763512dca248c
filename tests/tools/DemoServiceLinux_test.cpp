// The demo download service's pieces: query decoding as PHP does it, the
// sign-in reply's layout, the package as other ZIP readers see it, the
// invoice as a PDF reader sees it, and what the service logs and prints.
#include "tests/common/RunProcess.h"
#include "tests/common/TempDir.h"
#include "tools/demo-service/BaseUrl.h"
#include "tools/demo-service/CustomerTable.h"
#include "tools/demo-service/DemoPackage.h"
#include "tools/demo-service/DemoService.h"
#include "tools/demo-service/InvoicePdf.h"
#include "tools/demo-service/QueryDecoding.h"
#include "tools/demo-service/SignInReply.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Tests the demo download service mostly in process: tables of cases go straight to its query,
// range and validator functions, and the results are compared field by field. Tests that need a
// whole request go through Exchange, which builds a new service per call and hands back the raw
// response and the log text; ResponseField and ResponseBody then take that response apart. The
// generated archive and invoice are written to a temporary folder and read back by unzip, cksum
// and pdftotext, so those programs must be installed. The last test runs the built service program
// itself.
struct TDecodeCase {
    const char* Name;
    const char* Query;
    const char* Key;
    const char* Value;
};

// The first field becomes the test's name, so it must be unique and hold just letters, digits and
// underscores. "%C3%a9" mixes upper and lower case hex digits on purpose. An escape counts only
// with two hex digits after the percent sign: "50%4" has one, so it stays as it is.
constexpr TDecodeCase DecodeCases[] = {
    {"plus_is_space", "persona=Ana+Ruiz", "persona", "Ana Ruiz"},
    {"percent_utf8", "persona=Jos%C3%a9%20Mu%C3%B1oz", "persona", "Jos\xc3\xa9 Mu\xc3\xb1oz"},
    {"escaped_plus_stays_plus", "precio=1%2B1", "precio", "1+1"},
    {"bad_escape_stays", "precio=50%", "precio", "50%"},
    {"half_escape_stays", "precio=50%4", "precio", "50%4"},
    {"non_hex_escape_stays", "precio=%zz", "precio", "%zz"},
    {"later_replaces_earlier", "id=a&id=b", "id", "b"},
    {"key_without_value", "nif&id=x", "nif", ""},
    {"escaped_ampersand", "nombre=A%26B&id=x", "nombre", "A&B"},
    {"escaped_key", "%69d=demo", "id", "demo"},
};

class DemoQueryDecoding : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(DemoQueryDecoding, DecodesAsPhpDoes) {
    const demo::TQueryValues values = demo::ParseQuery(GetParam().Query);
    // Stops the test before at() would throw on a missing key. It also tells "nif" with an empty
    // value apart from "nif" not being there at all.
    ASSERT_TRUE(values.contains(GetParam().Key));
    EXPECT_EQ(values.at(GetParam().Key), GetParam().Value);
}

INSTANTIATE_TEST_SUITE_P(Queries, DemoQueryDecoding, ::testing::ValuesIn(DecodeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Splits the reply at each star, which ends a field rather than separating two: "a*b*" gives "a"
// and "b" and leaves start at 4, the reply's size. Text after the last star is not returned but
// fails the check on start. Two stars in a row give an empty field, so positions are kept.
std::vector<std::string> Fields(const std::string& reply) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t star; (star = reply.find('*', start)) != std::string::npos; start = star + 1) {
        fields.push_back(reply.substr(start, star - start));
    }
    EXPECT_EQ(start, reply.size()) << "the reply ends with its last field's \"*\"";
    return fields;
}

// What the program keeps of a further field: characters 15 to 64.
std::string Kept(const std::string& field) {
    // substr throws when its start lies beyond the end, so a field of 14 characters or fewer is
    // answered with an empty string first. Offset 14 is the fifteenth character, and 50 characters
    // from there end at the sixty-fourth.
    return field.size() <= 14 ? std::string{} : field.substr(14, 50);
}

TEST(DemoSignInReply, FurtherFieldsCarryTheValuesFromTheFifteenthCharacter) {
    // A copy, so the changes below do not reach the table's own record.
    demo::TDemoCustomer school = demo::TCustomerTable::BuiltIn().Customers().front();
    school.Town.clear();
    school.TaxNumber.clear();
    school.Address = std::string(60, 'x'); // longer than the program keeps
    const std::vector<std::string> f = Fields(demo::SignInReply(school));

    // The checks below index the vector directly, so a wrong count has to end the test here.
    ASSERT_EQ(f.size(), 17u);
    EXPECT_EQ(f[0], "2324-0001");
    EXPECT_EQ(f[1], "01/09/2023");
    EXPECT_EQ(f[2], "29,00");
    EXPECT_EQ(f[3], "0,00");
    EXPECT_EQ(f[5], "si");
    // The literal is cut in two because a hex escape takes every hex digit that follows: in one
    // piece, the "b" of "blico" would be read as part of the escape. The \xe9 needs no cut, as a
    // space follows it.
    EXPECT_EQ(Kept(f[6]), "Colegio P\xfa"
                          "blico San Jos\xe9 de Calasanz")
        << "Windows-1252";
    // The address has 60 characters, of which Kept leaves 50, so this holds whether or not the
    // reply itself shortens the value.
    EXPECT_EQ(Kept(f[7]), std::string(50, 'x'));
    // A cleared value arrives as a single dot, not as nothing.
    EXPECT_EQ(Kept(f[8]), ".") << "no town";
    EXPECT_EQ(Kept(f[10]), "Madrid");
    EXPECT_EQ(Kept(f[11]), ".") << "no tax number";
}

TEST(DemoCustomerTable, ReadsSchoolsAndRefusesLinesThatWouldBreakTheReply) {
    // Three kinds of line in one input: a comment, an empty line and a customer with 13 fields
    // that ends in CR LF. Only the last may become a customer.
    const demo::TCustomerTable table = demo::TCustomerTable::Parse(
        "# identifier|password|...\n"
        "\n"
        "c1|abcd|1|01/09/2023|29|0|si|Colegio Uno|Calle 1|Toledo|45001|Toledo|B1\r\n");
    ASSERT_EQ(table.Customers().size(), 1u);
    EXPECT_NE(table.Find("c1", "abcd"), nullptr);
    EXPECT_EQ(table.Find("c1", "abce"), nullptr);
    // The identifier is compared with case.
    EXPECT_EQ(table.Find("C1", "abcd"), nullptr);

    EXPECT_THROW(demo::TCustomerTable::Parse("c1|abcd|1\n"), demo::ECustomerTable);
    // This line has all 13 fields, unlike the one above with three. A star inside a value would
    // end its field early in the reply and shift every field after it.
    EXPECT_THROW(demo::TCustomerTable::Parse("c1|abcd|1|d|29|0|si|Col*egio|a|t|p|p|n\n"),
                 demo::ECustomerTable);
}

TEST(DemoBaseUrl, TakesPortAndPath) {
    EXPECT_EQ(demo::ParseBaseUrl("http://127.0.0.1:18023/sendara/").Port, 18023);
    EXPECT_EQ(demo::ParseBaseUrl("http://127.0.0.1:18023/sendara/").Path, "/sendara/");
    EXPECT_EQ(demo::ParseBaseUrl("http://127.0.0.1:18023/").Path, "/");
    // The path comes back with a closing slash even when the address has none: "/a/b" becomes
    // "/a/b/".
    EXPECT_EQ(demo::ParseBaseUrl("https://example.org/a/b").Path, "/a/b/");
    // An address without a port gives 0, not the default port of its scheme.
    EXPECT_EQ(demo::ParseBaseUrl("https://example.org/a/b").Port, 0);
}

// The stream is a temporary, closed at the end of the statement, so the bytes are on file before a
// caller starts another program on it. An existing file is emptied first, which the rewriting test
// relies on.
void WriteFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::ssize(bytes));
}

// Runs the command through the shell and returns its standard output; the exit status is dropped,
// so callers judge by the text. If the pipe cannot be opened the result is empty. Each piece is
// appended as a C string, so a zero byte would cut it short: this is for text, not for binary
// output.
std::string CommandOutput(const std::string& command) {
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    std::string output;
    std::array<char, 4096> buffer;
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        output += buffer.data();
    }
    return output;
}

// Another reader (Info-ZIP's unzip) checks every item's CRC and sizes, and
// extracts the same bytes.
TEST(DemoPackage, IsAnArchiveOtherReadersAccept) {
    const ziptest::TempDir folder;
    const std::vector<demo::TDemoItem> items = demo::DemoPackageItems();
    WriteFile(folder.Path() / "sendara.zip", demo::BuildDemoPackage(items));

    const std::string test =
        CommandOutput("unzip -tq '" + (folder.Path() / "sendara.zip").string() + "' 2>&1");
    EXPECT_NE(test.find("No errors detected"), std::string::npos) << test;
    // The program's bytes stay inside the shell's pipe and only cksum's line of checksum and
    // length comes back, since CommandOutput cannot carry binary data.
    const std::string exe = CommandOutput("unzip -p '" + (folder.Path() / "sendara.zip").string() +
                                          "' SendaraWindows23_24.exe | cksum");
    // The comparison needs the program to be the first item of the package.
    const std::string& expected = items.front().Entry.Data;
    WriteFile(folder.Path() / "expected", expected);
    // Fed through standard input, cksum prints no file name, so both lines can be compared as they
    // are.
    EXPECT_EQ(exe, CommandOutput("cksum < '" + (folder.Path() / "expected").string() + "'"));
}

TEST(DemoPackage, HoldsTheProgramTheProductFolderAndDllItems) {
    bool program = false, productFolder = false, dll = false;
    for (const demo::TDemoItem& item : demo::DemoPackageItems()) {
        program |= item.InstalledPath == "SendaraWindows23_24.exe";
        productFolder |= item.InstalledPath == "sendara23_24/";
        dll |= item.InstalledPath.ends_with(".dll");
    }
    EXPECT_TRUE(program && productFolder && dll);
}

TEST(DemoInvoice, IsAPdfThatNamesTheCustomer) {
    const ziptest::TempDir folder;
    const demo::TInvoiceValues values{"2324-0001",
                                      "01/09/2023",
                                      "29,00",
                                      "2,50",
                                      "Colegio San Jos\xc3\xa9",
                                      "Calle Mayor, 1",
                                      "Alcal\xc3\xa1 de Henares",
                                      "Madrid",
                                      "Q2800000J"};
    const std::string pdf = demo::MakeInvoicePdf(values);
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // check; the tests below use it for status lines too.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    WriteFile(folder.Path() / "f.pdf", pdf);
    const std::string text =
        CommandOutput("pdftotext '" + (folder.Path() / "f.pdf").string() + "' - 2>&1");
    // "31,50" is none of the values passed in: it is the sum of 29,00 and 2,50, so the invoice has
    // to work it out.
    for (const char* expected : {"Colegio San Jos\xc3\xa9", "Alcal\xc3\xa1 de Henares", "2324-0001",
                                 "Q2800000J", "31,50"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in:\n" << text;
    }
}

// One request handled by the service over a real socket pair: the response
// as the client receives it, and the log.
struct TExchange {
    std::string Response;
    std::string Log;
};

// Handle runs to its end before the client side is read, all on one thread, so a response has to
// fit in the socket's buffer; otherwise the writing would wait for a reader that has not started.
// The query is the same for every path, with the demo customer's sign-in values. The configuration
// is taken by value because its log pointer is replaced by a local stream, which outlives the
// service.
TExchange Exchange(demo::TServiceConfig config, const std::string& path,
                   std::vector<std::pair<std::string, std::string>> fields = {}) {
    std::ostringstream log;
    config.Log = &log;
    std::array<int, 2> fds{};
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds.data()), 0);
    const demo::TSocket service(fds[0]);
    const demo::TSocket client(fds[1]);
    demo::TResponseWriter writer(service.Fd());
    demo::TDemoService(std::move(config))
        .Handle({"GET", path, "id=demo&clave=sd24", std::move(fields)}, writer);
    ::shutdown(service.Fd(), SHUT_WR);
    std::string response;
    std::array<char, 4096> buffer;
    // Reading ends when read returns 0, which the shutdown above brings about. The service's
    // descriptor is still open here, so without the shutdown this loop would wait for more bytes
    // forever.
    for (ssize_t n; (n = ::read(client.Fd(), buffer.data(), buffer.size())) > 0;) {
        response.append(buffer.data(), static_cast<std::size_t>(n));
    }
    return {response, log.str()};
}

TEST(DemoServiceLog, NamesTheStatusThatWasSent) {
    struct TCase {
        const char* Path;
        bool PackageFileMissing;
        int Status;
    };
    constexpr TCase Cases[] = {
        {"/sendara.zip", false, 200},
        {"/sendara.zip", true, 404},
        {"/sendara/ficha2.php", false, 200},
        {"/sendara/facturaDel.php", false, 403}, // no "con": not the school's invoice
        {"/elsewhere", false, 404},
    };
    for (const TCase& c : Cases) {
        demo::TServiceConfig config;
        if (c.PackageFileMissing) {
            config.PackageFile = "/nonexistent/sendara.zip";
        } else {
            // Any bytes will do, since only the status is checked.
            config.Package = std::make_shared<const std::string>("PK package bytes");
        }
        const TExchange exchange = Exchange(std::move(config), c.Path);
        const std::string status = std::to_string(c.Status);
        EXPECT_EQ(exchange.Response.rfind("HTTP/1.1 " + status + " ", 0), 0u) << c.Path << ":\n"
                                                                              << exchange.Response;
        // The whole log is compared, so one request gives exactly one line, and the query that
        // Exchange sends, password included, must not appear in it.
        EXPECT_EQ(exchange.Log, "GET " + std::string(c.Path) + " -> " + status + "\n");
    }
}

TEST(DemoStaticRange, AnswersAsAWebServerDoes) {
    const demo::TValidators v{"\"abc\"", "Sat, 01 Jul 2023 10:00:00 GMT"};
    struct TCase {
        const char* Range;
        const char* IfRange;
        int Status;
        // Both ends are inclusive, so 10 to 19 is ten bytes. They are compared for status 206
        // only; the zeros in the other rows are fillers.
        std::uint64_t First, Last;
    };
    // The file has 1000 bytes, numbered 0 to 999. An end beyond it is cut to 999, and a suffix
    // longer than the file starts at 0: "-100" gives 900 to 999, "-5000" gives 0 to 999. A start
    // of 1000 is one past the last byte, hence 416. A reversed, multiple, malformed or
    // foreign-unit range is ignored and the whole is sent with 200.
    constexpr TCase Cases[] = {
        {"", "", 200, 0, 0},
        {"bytes=400-", "", 206, 400, 999},
        {"bytes=400-", "\"abc\"", 206, 400, 999},
        {"bytes=400-", "Sat, 01 Jul 2023 10:00:00 GMT", 206, 400, 999},
        {"bytes=400-", "\"abd\"", 200, 0, 0},                       // the file changed
        {"bytes=400-", "W/\"abc\"", 200, 0, 0},                     // weak never matches
        {"bytes=400-", "Sat, 01 Jul 2023 10:00:01 GMT", 200, 0, 0}, // another date
        {"bytes=0-", "", 206, 0, 999},
        {"bytes=999-", "", 206, 999, 999},
        {"bytes=1000-", "", 416, 0, 0},
        {"bytes=10-19", "", 206, 10, 19},
        {"bytes=10-5000", "", 206, 10, 999},
        {"bytes=-100", "", 206, 900, 999},
        {"bytes=-5000", "", 206, 0, 999},
        {"bytes=19-10", "", 200, 0, 0},
        {"bytes=0-1,5-6", "", 200, 0, 0},
        {"items=0-", "", 200, 0, 0},
        {"bytes=x-", "", 200, 0, 0},
    };
    for (const TCase& c : Cases) {
        const demo::TRangeAnswer a = demo::AnswerRange(c.Range, c.IfRange, v, 1000);
        EXPECT_EQ(a.Status, c.Status) << c.Range << " / " << c.IfRange;
        if (c.Status == 206) {
            EXPECT_EQ(a.First, c.First) << c.Range;
            EXPECT_EQ(a.Last, c.Last) << c.Range;
        }
    }
    EXPECT_EQ(demo::HttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
    EXPECT_EQ(demo::HttpDate(1688205600), "Sat, 01 Jul 2023 10:00:00 GMT");
}

TEST(DemoStaticRange, AnswersConditionalRequestsAsAWebServerDoes) {
    const demo::TValidators v{"\"abc\"", "Sat, 01 Jul 2023 10:00:00 GMT"};
    struct TCase {
        const char* IfNoneMatch;
        const char* IfModifiedSince;
        bool NotModified;
    };
    // The rules differ from If-Range above: a weak tag matches here, and a date later than the
    // file's counts as unchanged, where If-Range wants the very same date. A date that cannot be
    // read is ignored.
    constexpr TCase Cases[] = {
        {"", "", false},
        {"\"abc\"", "", true},
        {"W/\"abc\"", "", true}, // compared weakly
        {"\"x\", \"abc\"", "", true},
        {"*", "", true},
        {"\"abd\"", "", false},
        {"\"abd\"", "Sat, 01 Jul 2023 10:00:00 GMT", false}, // the ETag decides
        {"", "Sat, 01 Jul 2023 10:00:00 GMT", true},
        {"", "Sun, 02 Jul 2023 10:00:00 GMT", true},
        {"", "Sat, 01 Jul 2023 09:59:59 GMT", false},
        {"", "yesterday", false},
    };
    for (const TCase& c : Cases) {
        EXPECT_EQ(demo::NotModified(c.IfNoneMatch, c.IfModifiedSince, v), c.NotModified)
            << c.IfNoneMatch << " / " << c.IfModifiedSince;
    }
}

// The field's value in a response's head; empty when absent.
std::string ResponseField(const std::string& response, const std::string& name) {
    // The 2 keeps the line end of the last field, so that every field in the head is closed by
    // one.
    const std::string head = response.substr(0, response.find("\r\n\r\n") + 2);
    // The line end in front ties the name to the start of a line, so "Modified" would not be found
    // inside "Last-Modified". The name is compared with case.
    const auto at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) {
        return {};
    }
    // The 4 covers the line end before the name and the colon and space after it.
    const auto start = at + name.size() + 4;
    return head.substr(start, head.find("\r\n", start) - start);
}

std::string ResponseBody(const std::string& response) {
    return response.substr(response.find("\r\n\r\n") + 4);
}

// The package from memory and from a file: a part while the validator that
// came with the whole still holds, the whole once it does not.
TEST(DemoServicePackage, ServesPartsWhileTheValidatorHolds) {
    const ziptest::TempDir folder;
    std::string bytes(100'000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Seven times i repeats every 256 bytes; adding i / 256 makes neighbouring blocks differ,
        // so a part sent from an offset wrong by 256 is noticed. Byte 0 is 0, while byte 256 is
        // 1793 modulo 256, which is 1.
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    }
    WriteFile(folder.Path() / "sendara.zip", bytes);
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "from a file" : "from memory");
        // Builds a new configuration for each request, from memory even with a new copy of the
        // bytes. The validators of the first answer can hold later only if they come out the same
        // for the same package.
        auto config = [&] {
            demo::TServiceConfig c;
            if (fromFile) {
                c.PackageFile = folder.Path() / "sendara.zip";
            } else {
                c.Package = std::make_shared<const std::string>(bytes);
            }
            return c;
        };
        const TExchange whole = Exchange(config(), "/sendara.zip");
        ASSERT_EQ(whole.Response.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << whole.Response;
        EXPECT_EQ(ResponseBody(whole.Response), bytes);
        EXPECT_EQ(ResponseField(whole.Response, "Accept-Ranges"), "bytes");
        const std::string etag = ResponseField(whole.Response, "ETag");
        const std::string modified = ResponseField(whole.Response, "Last-Modified");
        // A strong tag begins with the quote. A weak one begins with W/ and would never satisfy
        // If-Range.
        ASSERT_EQ(etag.front(), '"') << etag;
        ASSERT_TRUE(modified.ends_with(" GMT")) << modified;

        for (const std::string& validator : {etag, modified}) {
            const TExchange part = Exchange(config(), "/sendara.zip",
                                            {{"Range", "bytes=90000-"}, {"If-Range", validator}});
            ASSERT_EQ(part.Response.rfind("HTTP/1.1 206 Partial Content\r\n", 0), 0u)
                << part.Response.substr(0, 300);
            // From 90000 to the last byte, 99999, is 10000 bytes of 100000.
            EXPECT_EQ(ResponseField(part.Response, "Content-Range"), "bytes 90000-99999/100000");
            EXPECT_EQ(ResponseField(part.Response, "Content-Length"), "10000");
            EXPECT_EQ(ResponseField(part.Response, "ETag"), etag);
            EXPECT_EQ(ResponseBody(part.Response), bytes.substr(90'000));
            EXPECT_EQ(part.Log, "GET /sendara.zip -> 206\n");
        }

        // Field names in lower case must be recognised as well, and a foreign tag turns the range
        // request into a full answer.
        const TExchange changed = Exchange(config(), "/sendara.zip",
                                           {{"range", "bytes=90000-"}, {"if-range", "\"other\""}});
        ASSERT_EQ(changed.Response.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
        EXPECT_EQ(ResponseBody(changed.Response), bytes);

        // The tag still holds, so the range itself is judged: it starts one past the last byte.
        // The answer names the full size and has no body.
        const TExchange beyond =
            Exchange(config(), "/sendara.zip", {{"Range", "bytes=100000-"}, {"If-Range", etag}});
        ASSERT_EQ(beyond.Response.rfind("HTTP/1.1 416 ", 0), 0u);
        EXPECT_EQ(ResponseField(beyond.Response, "Content-Range"), "bytes */100000");
        EXPECT_EQ(ResponseBody(beyond.Response), "");
    }
}

// A package file rewritten with other bytes has another validator, so a
// part asked for under the old one comes as the whole new file.
TEST(DemoServicePackage, ARewrittenFileIsServedWholeUnderTheOldValidator) {
    const ziptest::TempDir folder;
    const fs::path file = folder.Path() / "sendara.zip";
    WriteFile(file, std::string(5000, 'a'));
    demo::TServiceConfig config;
    config.PackageFile = file;
    const std::string etag = ResponseField(Exchange(config, "/sendara.zip").Response, "ETag");
    // The length changes along with the content, so the files differ in more than their time of
    // writing, which may fall within the same second.
    WriteFile(file, std::string(6000, 'b'));
    // Offset 4000 lies inside both the old and the new file, so the full answer is due to the old
    // tag and not to the range.
    const TExchange after =
        Exchange(config, "/sendara.zip", {{"Range", "bytes=4000-"}, {"If-Range", etag}});
    ASSERT_EQ(after.Response.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << after.Response.substr(0, 300);
    EXPECT_EQ(ResponseBody(after.Response), std::string(6000, 'b'));
}

TEST(DemoServiceCommandLine, HelpPrintsTheOptionsAndExits0) {
    const auto result =
        ziptest::RunProcess({std::string(SENDARA_BIN_DIR) + "/sendara-demo-service", "--help"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Out.rfind("Usage: sendara-demo-service [options]\n", 0), 0u) << result.Out;
    EXPECT_NE(result.Out.find("--write-package FILE"), std::string::npos) << result.Out;
    // Help that was asked for is normal output, so nothing may go to standard error.
    EXPECT_EQ(result.Err, "");
}

} // namespace
