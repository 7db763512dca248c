// The client's TLS on both platforms against a server that a trusted test
// authority vouches for: how the end of a body read until the connection's
// close is taken.

#include "support/TlsFetch.h"
#include "support/TrustedTlsServer.h"
#include "tests/common/TlsRecordRelay.h"

#include <gtest/gtest.h>

using testrelay::TTlsEnd;
using testrelay::TTlsRecordRelay;

namespace {

struct TEndCase {
    const char* Name;
    std::optional<TTlsEnd> End; // none: straight to the server
    std::size_t CutAt;
    bool Succeeds;
};

// A body read until close ends with the server's close_notify (also when the
// server then waits for the client's before it closes). A close without it,
// between two records or inside one, may have lost the body's end to anyone
// who can close a TCP connection (RFC 8446, section 6.1): the transfer fails.
TEST(HttpClientTls, BodyReadUntilCloseEndsOnlyWithCloseNotify) {
    for (const TEndCase& c : {
             TEndCase{"close_notify_kept_open", std::nullopt, 0, true},
             TEndCase{"close_notify_then_closed", TTlsEnd::Whole, 0, true},
             TEndCase{"closed_without_close_notify", TTlsEnd::NoCloseNotify, 0, false},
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
        const TTlsOutcome got = FetchOverTls(relay ? relay->Url() : server.Url());
        if (got.Failure) {
            EXPECT_EQ(got.Failure, THttpFailure::Transfer) << got.Reason;
        }
        EXPECT_EQ(!got.Failure, c.Succeeds) << got.Reason;
        if (c.Succeeds) {
            EXPECT_TRUE(got.Page.ends_with(StatusPageEnd)) << got.Page;
        }
    }
}

} // namespace
