#include "service/SchannelSessionWindows.h"

#include "service/HttpErrors.h"
#include "service/SecurityDllsWindows.h"

// MinGW declares SCH_CREDENTIALS and TLS_PARAMETERS only under this name;
// they hold UNICODE_STRINGs, which subauth.h declares.
#define SCHANNEL_USE_BLACKLISTS
#include <subauth.h>

#include <schannel.h>
#include <wincrypt.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

constexpr ULONG ContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT |
                               ISC_REQ_CONFIDENTIALITY | ISC_REQ_EXTENDED_ERROR |
                               ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM;
constexpr std::size_t ReceiveStep = 16 * 1024 + 512;
// The protocols older than TLS 1.2, which no session may use.
constexpr DWORD OldProtocols =
    SP_PROT_SSL2_CLIENT | SP_PROT_SSL3_CLIENT | SP_PROT_TLS1_0_CLIENT | SP_PROT_TLS1_1_CLIENT;
// The content type of a TLS record that carries an alert.
constexpr unsigned char AlertRecord = 21;

std::string Hex(long code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(code));
    return text;
}

bool IsCertificateError(SECURITY_STATUS status) {
    switch (status) {
    case SEC_E_UNTRUSTED_ROOT:
    case SEC_E_CERT_UNKNOWN:
    case SEC_E_CERT_EXPIRED:
    case SEC_E_WRONG_PRINCIPAL:
    case static_cast<SECURITY_STATUS>(CERT_E_UNTRUSTEDROOT):
    case static_cast<SECURITY_STATUS>(CERT_E_CN_NO_MATCH):
    case static_cast<SECURITY_STATUS>(CERT_E_EXPIRED):
    case static_cast<SECURITY_STATUS>(CERT_E_CHAINING):
        return true;
    default:
        return false;
    }
}

[[noreturn]] void Fail(const char* what, SECURITY_STATUS status) {
    throw EHttpError(IsCertificateError(status) ? THttpFailure::Certificate
                                                : THttpFailure::Transfer,
                     std::string(what) + ": " + Hex(status));
}

// A token that Schannel allocated; freed on every path.
struct TContextBuffer {
    SecBuffer Buffer{0, SECBUFFER_TOKEN, nullptr};
    ~TContextBuffer() {
        if (Buffer.pvBuffer != nullptr) {
            Secur32().FreeContextBuffer(Buffer.pvBuffer);
        }
    }
    std::string_view View() const {
        return {static_cast<const char*>(Buffer.pvBuffer), Buffer.cbBuffer};
    }
};

struct TCertificateDeleter {
    void operator()(const CERT_CONTEXT* certificate) const noexcept {
        Crypt32().CertFreeCertificateContext(certificate);
    }
};
struct TChainDeleter {
    void operator()(const CERT_CHAIN_CONTEXT* chain) const noexcept {
        Crypt32().CertFreeCertificateChain(chain);
    }
};

std::wstring Widen(const std::string& text) {
    // Host names are ASCII (an IDN is written in its "xn--" form).
    return std::wstring(text.begin(), text.end());
}

std::atomic<TSchannelCredentials> FirstCredentials{TSchannelCredentials::Current};

// Credentials for a client that offers no certificate and checks the
// server's chain and name itself (VerifyServer), the same way on every
// Windows. SCH_CREDENTIALS leaves the protocols to the system, which speaks
// TLS 1.3 where it can, with TLS 1.0 and 1.1 turned off. Windows before 10
// (1809) does not know that structure and refuses it; the older SCHANNEL_CRED
// then asks for TLS 1.2, which every supported Windows has.
SECURITY_STATUS AcquireCredentials(CredHandle& credentials) {
    constexpr DWORD Flags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
    wchar_t package[] = UNISP_NAME_W;
    if (FirstCredentials == TSchannelCredentials::Current) {
        TLS_PARAMETERS parameters{};
        parameters.grbitDisabledProtocols = OldProtocols;
        SCH_CREDENTIALS current{};
        current.dwVersion = SCH_CREDENTIALS_VERSION;
        current.dwFlags = Flags;
        current.cTlsParameters = 1;
        current.pTlsParameters = &parameters;
        if (Secur32().AcquireCredentialsHandleW(nullptr, package, SECPKG_CRED_OUTBOUND, nullptr,
                                                &current, nullptr, nullptr, &credentials,
                                                nullptr) == SEC_E_OK) {
            return SEC_E_OK;
        }
    }
    SCHANNEL_CRED older{};
    older.dwVersion = SCHANNEL_CRED_VERSION;
    older.grbitEnabledProtocols = SP_PROT_TLS1_2_CLIENT;
    older.dwFlags = Flags;
    return Secur32().AcquireCredentialsHandleW(nullptr, package, SECPKG_CRED_OUTBOUND, nullptr,
                                               &older, nullptr, nullptr, &credentials, nullptr);
}

} // namespace

void StartSchannelCredentialsAt(TSchannelCredentials first) noexcept {
    FirstCredentials = first;
}

TSchannelSession::TSchannelSession(TWinsockStream& stream, const std::string& host,
                                   const TWaitStep& step)
    : stream_(stream), host_(Widen(host)) {
    const SECURITY_STATUS status = AcquireCredentials(credentials_);
    if (status != SEC_E_OK) {
        throw EHttpError(THttpFailure::Setup, "Schannel gives no credentials: " + Hex(status));
    }
    haveCredentials_ = true;
    Handshake(step);
    CheckProtocol();
    VerifyServer();
    const SECURITY_STATUS sizes =
        Secur32().QueryContextAttributesW(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_);
    if (sizes != SEC_E_OK) {
        Fail("Schannel gives no stream sizes", sizes);
    }
}

TSchannelSession::~TSchannelSession() {
    if (haveContext_) {
        Secur32().DeleteSecurityContext(&context_);
    }
    if (haveCredentials_) {
        Secur32().FreeCredentialsHandle(&credentials_);
    }
}

void TSchannelSession::Handshake(const TWaitStep& step) {
    bool needInput = haveContext_ && incoming_.empty();
    for (;;) {
        if (needInput) {
            if (ReceiveMore(step) == 0) {
                throw EHttpError(THttpFailure::Transfer,
                                 "SSL connect error: the server closed during the handshake");
            }
        }
        SecBuffer input[2] = {
            {static_cast<unsigned long>(incoming_.size()), SECBUFFER_TOKEN, incoming_.data()},
            {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc inputDesc{SECBUFFER_VERSION, 2, input};
        TContextBuffer output;
        SecBufferDesc outputDesc{SECBUFFER_VERSION, 1, &output.Buffer};
        ULONG attributes = 0;
        const SECURITY_STATUS status = Secur32().InitializeSecurityContextW(
            &credentials_, haveContext_ ? &context_ : nullptr, host_.data(), ContextFlags, 0, 0,
            haveContext_ ? &inputDesc : nullptr, 0, haveContext_ ? nullptr : &context_, &outputDesc,
            &attributes, nullptr);
        if (!haveContext_ && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED)) {
            haveContext_ = true;
        }
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            needInput = true;
            continue;
        }
        if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) {
            Fail("SSL connect error: the TLS handshake failed", status);
        }
        if (output.Buffer.cbBuffer > 0 && output.Buffer.pvBuffer != nullptr) {
            stream_.Send(output.View(), step);
        }
        // What Schannel did not take belongs to the next message.
        if (input[1].BufferType == SECBUFFER_EXTRA && input[1].cbBuffer > 0) {
            incoming_.erase(incoming_.begin(), incoming_.end() - input[1].cbBuffer);
        } else if (haveContext_) {
            incoming_.clear();
        }
        if (status == SEC_E_OK) {
            return;
        }
        needInput = incoming_.empty();
    }
}

void TSchannelSession::CheckProtocol() {
    // The credentials keep the old protocols off, but Wine's Schannel does
    // not read TLS_PARAMETERS, and a system's policy may turn them back on.
    SecPkgContext_ConnectionInfo connection{};
    const SECURITY_STATUS status =
        Secur32().QueryContextAttributesW(&context_, SECPKG_ATTR_CONNECTION_INFO, &connection);
    if (status != SEC_E_OK) {
        Fail("SSL connect error: Schannel does not say which protocol it speaks", status);
    }
    if ((connection.dwProtocol & OldProtocols) != 0) {
        throw EHttpError(THttpFailure::Transfer,
                         "SSL connect error: the server speaks only a protocol older than "
                         "TLS 1.2 (" +
                             Hex(static_cast<long>(connection.dwProtocol)) + ")");
    }
}

void TSchannelSession::VerifyServer() {
    // Bound before a certificate is held, so that freeing it cannot fail.
    Crypt32();
    const CERT_CONTEXT* raw = nullptr;
    const SECURITY_STATUS got =
        Secur32().QueryContextAttributesW(&context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &raw);
    if (got != SEC_E_OK || raw == nullptr) {
        Fail("SSL peer certificate or SSH remote key was not OK: no certificate", got);
    }
    const std::unique_ptr<const CERT_CONTEXT, TCertificateDeleter> certificate(raw);

    // The chain must be good for a server: a certificate issued for client
    // authentication or code signing alone proves nothing about a server.
    char serverAuthentication[] = szOID_PKIX_KP_SERVER_AUTH;
    LPSTR usages[] = {serverAuthentication};
    CERT_CHAIN_PARA chainPara{};
    chainPara.cbSize = sizeof chainPara;
    chainPara.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
    chainPara.RequestedUsage.Usage.cUsageIdentifier = 1;
    chainPara.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
    const CERT_CHAIN_CONTEXT* rawChain = nullptr;
    if (!Crypt32().CertGetCertificateChain(nullptr, certificate.get(), nullptr,
                                           certificate->hCertStore, &chainPara, 0, nullptr,
                                           &rawChain)) {
        throw EHttpError(THttpFailure::Certificate,
                         "SSL peer certificate or SSH remote key was not OK: no chain, error " +
                             std::to_string(GetLastError()));
    }
    const std::unique_ptr<const CERT_CHAIN_CONTEXT, TChainDeleter> chain(rawChain);

    std::wstring name = host_;
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = name.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS result{};
    result.cbSize = sizeof result;
    if (!Crypt32().CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain.get(), &policy,
                                                    &result) ||
        result.dwError != 0) {
        throw EHttpError(THttpFailure::Certificate,
                         "SSL peer certificate or SSH remote key was not OK: " +
                             Hex(static_cast<long>(result.dwError)));
    }
}

void TSchannelSession::Send(std::string_view plain, const TWaitStep& step) {
    while (!plain.empty()) {
        const std::size_t size = std::min<std::size_t>(plain.size(), sizes_.cbMaximumMessage);
        std::string record(sizes_.cbHeader + size + sizes_.cbTrailer, '\0');
        std::copy_n(plain.data(), size, record.data() + sizes_.cbHeader);
        SecBuffer buffers[4] = {
            {sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
            {static_cast<unsigned long>(size), SECBUFFER_DATA, record.data() + sizes_.cbHeader},
            {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + sizes_.cbHeader + size},
            {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
        const SECURITY_STATUS status = Secur32().EncryptMessage(&context_, 0, &desc, 0);
        if (status != SEC_E_OK) {
            Fail("Failed sending data to the peer: Schannel cannot encrypt", status);
        }
        stream_.Send(std::string_view(record.data(), buffers[0].cbBuffer + buffers[1].cbBuffer +
                                                         buffers[2].cbBuffer),
                     step);
        plain.remove_prefix(size);
    }
}

bool TSchannelSession::Decrypt(const TWaitStep& step) {
    while (!incoming_.empty()) {
        SecBuffer buffers[4] = {
            {static_cast<unsigned long>(incoming_.size()), SECBUFFER_DATA, incoming_.data()},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr},
            {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
        const bool alert = static_cast<unsigned char>(incoming_.front()) == AlertRecord;
        const std::size_t before = plain_.size();
        const SECURITY_STATUS status = Secur32().DecryptMessage(&context_, &desc, 0, nullptr);
        if (status == SEC_E_INCOMPLETE_MESSAGE) {
            return !plain_.empty();
        }
        if (status == SEC_I_CONTEXT_EXPIRED) {
            EndSession(); // the server's close_notify
            return true;
        }
        if (status != SEC_E_OK && status != SEC_I_RENEGOTIATE) {
            Fail("Failure when receiving data from the peer: Schannel cannot decrypt", status);
        }
        TakeDecrypted(buffers);
        if (status == SEC_E_OK && alert && plain_.size() == before) {
            // Wine's Schannel hands the server's close_notify over as an
            // empty record instead of SEC_I_CONTEXT_EXPIRED. Up to TLS 1.2 the
            // record's type shows the alert; a fatal one fails the call, and
            // the warnings that a client which never renegotiates can meet
            // end the session anyway.
            EndSession();
            return true;
        }
        if (status == SEC_I_RENEGOTIATE) {
            // TLS 1.3 sends post-handshake messages (session tickets, key
            // updates); Schannel takes them through the handshake call.
            Handshake(step);
        }
    }
    return !plain_.empty();
}

void TSchannelSession::TakeDecrypted(std::span<const SecBuffer> buffers) {
    std::size_t extra = 0;
    for (const SecBuffer& buffer : buffers) {
        if (buffer.BufferType == SECBUFFER_DATA && buffer.cbBuffer > 0) {
            plain_.append(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
        } else if (buffer.BufferType == SECBUFFER_EXTRA) {
            extra = buffer.cbBuffer;
        }
    }
    incoming_.erase(incoming_.begin(), incoming_.end() - static_cast<std::ptrdiff_t>(extra));
}

void TSchannelSession::EndSession() {
    closed_ = true;
    incoming_.clear();
}

std::size_t TSchannelSession::ReceiveMore(const TWaitStep& step) {
    const std::size_t old = incoming_.size();
    incoming_.resize(old + ReceiveStep);
    const std::size_t got =
        stream_.Receive(std::span<char>(incoming_.data() + old, ReceiveStep), step);
    incoming_.resize(old + got);
    return got;
}

std::size_t TSchannelSession::Receive(std::span<char> buffer, const TWaitStep& step) {
    while (plain_.empty() && !closed_ && !Decrypt(step)) {
        if (ReceiveMore(step) == 0) {
            // Only the server's close_notify ends the stream (RFC 8446,
            // section 6.1): a close without it, between records or in the
            // middle of one, may have lost the rest.
            throw EHttpError(THttpFailure::Transfer,
                             incoming_.empty()
                                 ? "Failure when receiving data from the peer: the connection "
                                   "closed without TLS close_notify"
                                 : "Failure when receiving data from the peer: the connection "
                                   "closed in the middle of a TLS record");
        }
    }
    const std::size_t size = std::min(buffer.size(), plain_.size());
    std::copy_n(plain_.data(), size, buffer.data());
    plain_.erase(0, size);
    return size;
}
