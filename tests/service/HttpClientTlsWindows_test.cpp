// The Windows client's TLS against a server that a trusted test authority
// vouches for: which certificates are good for a server, and the protocol
// versions it speaks.

#include "service/HttpClient.h"
#include "service/SchannelSessionWindows.h"
#include "support/TlsFetch.h"
#include "support/TrustedTlsServer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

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
        const TTlsOutcome got = FetchOverTls(server.Url());
        EXPECT_EQ(got.Failure, c.Failure) << got.Reason;
        EXPECT_EQ(got.Page.ends_with(StatusPageEnd), !c.Failure);
    }
}

// Windows 11 and Server 2022 have TLS 1.3 in Schannel; Wine 8's Schannel
// has not (it knows no "TLS 1.3" among its protocols): there a server that
// speaks nothing else is refused at the handshake. A Wine that gains it
// fails the test below and tells that this is to change.
bool SchannelSpeaksTls13() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (GetProcAddress(ntdll, "wine_get_version") != nullptr) {
        return false;
    }
    using TGetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto getVersion = reinterpret_cast<TGetVersion>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    return getVersion != nullptr && getVersion(&version) == 0 && version.dwBuildNumber >= 20348;
}

// Later sessions start from the given credentials until the scope ends.
class TCredentialsScope {
public:
    explicit TCredentialsScope(TSchannelCredentials first) { StartSchannelCredentialsAt(first); }
    ~TCredentialsScope() { StartSchannelCredentialsAt(TSchannelCredentials::Current); }
    TCredentialsScope(const TCredentialsScope&) = delete;
    TCredentialsScope& operator=(const TCredentialsScope&) = delete;
};

struct TProtocolCase {
    const char* Name;
    const char* ServerOptions;
    const char* Negotiated; // in the server's page; empty: the handshake fails
};

// TLS 1.3 where Windows offers it, TLS 1.2 always, nothing older: with the
// current credentials, and with the older ones that Windows before 10 takes
// instead (which ask for TLS 1.2 alone).
TEST(HttpClientTls, SpeaksTls13WhereOfferedAndTls12ButNothingOlder) {
    for (const TSchannelCredentials form :
         {TSchannelCredentials::Current, TSchannelCredentials::Older}) {
        const bool current = form == TSchannelCredentials::Current;
        SCOPED_TRACE(current ? "SCH_CREDENTIALS" : "SCHANNEL_CRED");
        const TCredentialsScope scope(form);
        for (const TProtocolCase& c : {
                 TProtocolCase{"tls1_3_only", "-tls1_3",
                               current && SchannelSpeaksTls13() ? "Protocol  : TLSv1.3" : ""},
                 TProtocolCase{"tls1_2_only", "-tls1_2", "Protocol  : TLSv1.2"},
                 TProtocolCase{"any", "",
                               current && SchannelSpeaksTls13() ? "Protocol  : TLSv1.3"
                                                                : "Protocol  : TLSv1.2"},
                 TProtocolCase{"tls1_1_only", "-tls1_1 -cipher DEFAULT@SECLEVEL=0", ""},
                 TProtocolCase{"tls1_0_only", "-tls1 -cipher DEFAULT@SECLEVEL=0", ""},
             }) {
            SCOPED_TRACE(c.Name);
            const TTrustedTlsServer server({.KeyUsage = "serverAuth", .Protocol = c.ServerOptions});
            const TTlsOutcome got = FetchOverTls(server.Url());
            if (got.Failure) {
                EXPECT_EQ(got.Failure, THttpFailure::Transfer) << got.Reason;
            }
            const std::string_view negotiated = c.Negotiated;
            EXPECT_EQ(!got.Failure, !negotiated.empty()) << got.Reason;
            if (!negotiated.empty()) {
                EXPECT_NE(got.Page.find(negotiated), std::string::npos) << got.Page;
            }
        }
    }
}

} // namespace
