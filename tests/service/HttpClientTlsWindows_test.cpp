// The Windows client's TLS against a server that a trusted test authority
// vouches for: how the end of a stream read until close is taken, which
// certificates are good for a server, and the protocol versions it speaks.

#include "service/HttpClient.h"
#include "support/TrustedTlsServer.h"
#include "tests/common/TlsRecordRelay.h"

#include <gtest/gtest.h>

#include <optional>

using testrelay::TTlsEnd;
using testrelay::TTlsRecordRelay;

namespace {

// s_server's status page ends so; it has no Content-Length and ends when the
// server closes.
constexpr std::string_view PageEnd = "</HTML>\r\n\r\n";

struct TEndCase {
    const char* Name;
    std::optional<TTlsEnd> End; // none: straight to the server
    std::size_t CutAt;
    bool Succeeds;
};

// A body read until close ends with the server's close_notify (also when the
// server then waits for the client's before it closes), or, as libcurl takes
// it too, with a close at a record boundary. A close in the middle of a
// record has lost bytes: the transfer fails.
TEST(HttpClientTls, BodyReadUntilCloseEndsOnlyAtARecordBoundary) {
    for (const TEndCase& c : {
             TEndCase{"close_notify_kept_open", std::nullopt, 0, true},
             TEndCase{"close_notify_then_closed", TTlsEnd::Whole, 0, true},
             TEndCase{"closed_without_close_notify", TTlsEnd::NoCloseNotify, 0, true},
             TEndCase{"cut_in_the_record_header", TTlsEnd::CutInRecord, 3, false},
             TEndCase{"cut_after_the_record_header", TTlsEnd::CutInRecord, 5, false},
             TEndCase{"cut_in_the_record_payload", TTlsEnd::CutInRecord, 40, false},
         }) {
        SCOPED_TRACE(c.Name);
        const TTrustedTlsServer server({.KeyUsage = "serverAuth", .Protocol = "-tls1_2"});
        std::optional<TTlsRecordRelay> relay;
        if (c.End) {
            relay.emplace(server.Port(), *c.End, c.CutAt);
        }
        THttpClient client;
        TMemorySink sink;
        std::optional<THttpFailure> failure;
        try {
            client.Get(relay ? relay->Url() : server.Url(), sink);
        } catch (const EHttpError& error) {
            failure = error.Failure();
            EXPECT_EQ(error.Failure(), THttpFailure::Transfer) << error.what();
        }
        EXPECT_EQ(!failure, c.Succeeds);
        EXPECT_EQ(sink.Data().ends_with(PageEnd), c.Succeeds) << sink.Data();
    }
}

struct TUsageCase {
    const char* Name;
    const char* KeyUsage;
    std::optional<THttpFailure> Failure;
};

// The chain is checked for a server's use: a certificate that its authority
// issued for client authentication alone is refused like one that no
// authority vouches for.
TEST(HttpClientTls, CertificateMustBeGoodForAServer) {
    for (const TUsageCase& c : {
             TUsageCase{"server", "serverAuth", std::nullopt},
             TUsageCase{"server_and_client", "clientAuth,serverAuth", std::nullopt},
             TUsageCase{"any_use", "", std::nullopt},
             TUsageCase{"client_only", "clientAuth", THttpFailure::Certificate},
             TUsageCase{"code_signing_only", "codeSigning", THttpFailure::Certificate},
         }) {
        SCOPED_TRACE(c.Name);
        const TTrustedTlsServer server({.KeyUsage = c.KeyUsage, .Protocol = ""});
        THttpClient client;
        TMemorySink sink;
        std::optional<THttpFailure> failure;
        try {
            client.Get(server.Url(), sink);
        } catch (const EHttpError& error) {
            failure = error.Failure();
            SCOPED_TRACE(error.what());
        }
        EXPECT_EQ(failure, c.Failure);
        EXPECT_EQ(sink.Data().ends_with(PageEnd), !c.Failure);
    }
}

} // namespace
