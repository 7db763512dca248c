// A host with several addresses: the Windows client tries the next address
// while an earlier attempt still waits, and takes the first that connects.
// The name is pinned to loopback addresses that share one port: one where
// the server listens, one whose full accept queue drops connection requests.

#include "service/HttpClient.h"
#include "service/WinsockStreamWindows.h"
#include "tests/common/LoopbackSockets.h"
#include "tests/common/TestHttpServer.h"

#include <gtest/gtest.h>

#include <optional>

using testhttp::TReply;
using testhttp::TTestHttpServer;

namespace {

// The host name for the test's addresses, pinned for the scope.
class TPinnedHost {
public:
    TPinnedHost(std::vector<std::string> addresses) {
        PinHostAddresses(Name, std::move(addresses));
    }
    ~TPinnedHost() { PinHostAddresses(Name, {}); }
    TPinnedHost(const TPinnedHost&) = delete;
    TPinnedHost& operator=(const TPinnedHost&) = delete;

    std::string Url(std::uint16_t port) const {
        return "http://" + std::string(Name) + ":" + std::to_string(port) + "/ficha2.php";
    }

private:
    static constexpr const char* Name = "sendara.test";
};

// Long enough that only an attempt beside the hanging one can succeed in it:
// waiting for the first address to time out would fail the request.
constexpr auto ConnectLimit = std::chrono::seconds(20);

struct TAddressCase {
    const char* Name;
    bool ServerFirst; // the listening server's address comes first
};

TEST(HttpClientAddresses, FirstAddressThatConnectsServesWhileTheOthersHang) {
    for (const TAddressCase& c : {
             TAddressCase{"hanging_address_first", false},
             TAddressCase{"hanging_address_second", true},
         }) {
        SCOPED_TRACE(c.Name);
        TTestHttpServer server; // on 127.0.0.1
        server.Reply(TReply::Text("ok"));
        const TUnansweredListener hanging(testsock::SecondLoopback, server.Port());
        const TPinnedHost host(c.ServerFirst ? std::vector<std::string>{"127.0.0.1", "127.0.0.2"}
                                             : std::vector<std::string>{"127.0.0.2", "127.0.0.1"});
        THttpClient client(ConnectLimit);
        TMemorySink sink;
        try {
            client.Get(host.Url(server.Port()), sink);
        } catch (const EHttpError& error) {
            ADD_FAILURE() << error.what();
        }
        EXPECT_EQ(sink.Data(), "ok");
        EXPECT_EQ(server.Requests().size(), 1u);
    }
}

struct TFailingCase {
    const char* Name;
    bool Refused; // every address refuses at once
    THttpFailure Fails;
};

// When no address connects the request fails as with a single address: at
// once when all refuse, at the connect limit when they hang.
TEST(HttpClientAddresses, NoAddressThatConnectsFailsTheRequest) {
    for (const TFailingCase& c : {
             TFailingCase{"all_refuse", true, THttpFailure::Connect},
             TFailingCase{"all_hang", false, THttpFailure::ConnectTimeout},
         }) {
        SCOPED_TRACE(c.Name);
        std::optional<TUnansweredListener> first;
        std::optional<TUnansweredListener> second;
        std::uint16_t port = RefusingLoopbackPort();
        if (!c.Refused) {
            first.emplace(testsock::FirstLoopback, 0);
            port = first->Port();
            second.emplace(testsock::SecondLoopback, port);
        }
        const TPinnedHost host({"127.0.0.1", "127.0.0.2"});
        THttpClient client(std::chrono::milliseconds(600));
        TMemorySink sink;
        try {
            client.Get(host.Url(port), sink);
            FAIL() << "no address connects";
        } catch (const EHttpError& error) {
            EXPECT_EQ(error.Failure(), c.Fails) << error.what();
        }
    }
}

} // namespace
