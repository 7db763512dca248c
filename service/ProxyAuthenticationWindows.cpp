#include "service/ProxyAuthenticationWindows.h"

#include "platform/WideTextWindows.h"
#include "service/SecurityDllsWindows.h"

#include <windows.h>
#define SECURITY_WIN32
#include <security.h>
#include <wincrypt.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {

std::mutex CredentialsLock;
std::optional<TProxyCredentials> ExplicitCredentials;

// Returns a copy, so the lock is not held during the SSPI calls and a later UseProxyCredentials
// does not disturb a choice under way.
std::optional<TProxyCredentials> CurrentCredentials() {
    const std::lock_guard lock(CredentialsLock);
    return ExplicitCredentials;
}

std::string Base64(std::string_view bytes) {
    DWORD size = 0;
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    if (!Crypt32().CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, nullptr,
                                        &size)) {
        return {};
    }
    std::string text(size, '\0');
    if (!Crypt32().CryptBinaryToStringA(data, static_cast<DWORD>(bytes.size()), flags, text.data(),
                                        &size)) {
        return {};
    }
    text.resize(size);
    return text;
}

std::string FromBase64(std::string_view text) {
    DWORD size = 0;
    if (!Crypt32().CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()),
                                        CRYPT_STRING_BASE64, nullptr, &size, nullptr, nullptr)) {
        return {};
    }
    std::string bytes(size, '\0');
    if (!Crypt32().CryptStringToBinaryA(text.data(), static_cast<DWORD>(text.size()),
                                        CRYPT_STRING_BASE64, reinterpret_cast<BYTE*>(bytes.data()),
                                        &size, nullptr, nullptr)) {
        return {};
    }
    bytes.resize(size);
    return bytes;
}

// The name must end at a blank or at the end of the text: "ntlm" and "NTLM abc" match "NTLM",
// while "NTLMx" does not.
bool SchemeIs(std::string_view challenge, std::string_view scheme) {
    return challenge.size() >= scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), challenge.begin(),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      }) &&
           (challenge.size() == scheme.size() || challenge[scheme.size()] == ' ');
}

// The token after the scheme's name; empty when none.
std::string_view TokenOf(std::string_view challenge, std::string_view scheme) {
    // Call this only after SchemeIs has matched: substr throws when the challenge is shorter than
    // the scheme's name.
    std::string_view token = challenge.substr(scheme.size());
    while (!token.empty() && token.front() == ' ') {
        token.remove_prefix(1);
    }
    return token;
}

} // namespace

void UseProxyCredentials(std::optional<TProxyCredentials> credentials) {
    const std::lock_guard lock(CredentialsLock);
    ExplicitCredentials = std::move(credentials);
}

struct TProxyAuthenticator::TState {
    std::wstring Target; // the service principal: "HTTP/" and the proxy's name
    std::string Scheme;  // "Negotiate" or "NTLM" once an SSPI exchange began, or "Basic"
    CredHandle Credentials{};
    bool HaveCredentials = false;
    CtxtHandle Context{};
    bool HaveContext = false;
    int Rounds = 0;

    ~TState() {
        if (HaveContext) {
            Secur32().DeleteSecurityContext(&Context);
        }
        if (HaveCredentials) {
            Secur32().FreeCredentialsHandle(&Credentials);
        }
    }

    bool Acquire(const std::wstring& package,
                 const std::optional<TProxyCredentials>& explicitOnes) {
        std::wstring user;
        std::wstring domain;
        std::wstring password;
        SEC_WINNT_AUTH_IDENTITY_W identity{};
        if (explicitOnes) {
            user = platform::WideFromUtf8(explicitOnes->User);
            domain = platform::WideFromUtf8(explicitOnes->Domain);
            password = platform::WideFromUtf8(explicitOnes->Password);
            identity.User = reinterpret_cast<unsigned short*>(user.data());
            identity.UserLength = static_cast<unsigned long>(user.size());
            identity.Domain = reinterpret_cast<unsigned short*>(domain.data());
            identity.DomainLength = static_cast<unsigned long>(domain.size());
            identity.Password = reinterpret_cast<unsigned short*>(password.data());
            identity.PasswordLength = static_cast<unsigned long>(password.size());
            identity.Flags = SEC_WINNT_AUTH_IDENTITY_UNICODE;
        }
        TimeStamp expiry{};
        std::wstring name = package;
        const SECURITY_STATUS status = Secur32().AcquireCredentialsHandleW(
            nullptr, name.data(), SECPKG_CRED_OUTBOUND, nullptr, explicitOnes ? &identity : nullptr,
            nullptr, nullptr, &Credentials, &expiry);
        SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
        HaveCredentials = status == SEC_E_OK;
        return HaveCredentials;
    }

    // The next SSPI token, base64, for the proxy's token (empty at the start).
    std::string Step(std::string_view input) {
        std::string incoming = FromBase64(input);
        SecBuffer inBuffer{static_cast<unsigned long>(incoming.size()), SECBUFFER_TOKEN,
                           incoming.data()};
        SecBufferDesc inDesc{SECBUFFER_VERSION, 1, &inBuffer};
        SecBuffer outBuffer{0, SECBUFFER_TOKEN, nullptr};
        SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &outBuffer};
        unsigned long attributes = 0;
        TimeStamp expiry{};
        SECURITY_STATUS status = Secur32().InitializeSecurityContextW(
            &Credentials, HaveContext ? &Context : nullptr, Target.data(),
            ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_CONNECTION, 0, SECURITY_NATIVE_DREP,
            HaveContext ? &inDesc : nullptr, 0, &Context, &outDesc, &attributes, &expiry);
        if (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED ||
            status == SEC_I_COMPLETE_NEEDED || status == SEC_I_COMPLETE_AND_CONTINUE) {
            HaveContext = true;
        }
        if (status == SEC_I_COMPLETE_NEEDED || status == SEC_I_COMPLETE_AND_CONTINUE) {
            status = Secur32().CompleteAuthToken(&Context, &outDesc) == SEC_E_OK
                         ? SEC_E_OK
                         : SEC_E_INTERNAL_ERROR;
        }
        std::string token;
        if (outBuffer.pvBuffer != nullptr) {
            if ((status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED) && outBuffer.cbBuffer > 0) {
                token = Base64(std::string_view(static_cast<const char*>(outBuffer.pvBuffer),
                                                outBuffer.cbBuffer));
            }
            Secur32().FreeContextBuffer(outBuffer.pvBuffer);
        }
        return token;
    }

    // The answer to the proxy's next token in the SSPI exchange under way;
    // empty when there is none to give.
    std::string Continue(const std::vector<std::string>& challenges) {
        for (const std::string& challenge : challenges) {
            if (SchemeIs(challenge, Scheme)) {
                const std::string_view token = TokenOf(challenge, Scheme);
                if (token.empty()) {
                    return {}; // the proxy started over: the answer was refused
                }
                const std::string next = Step(token);
                return next.empty() ? std::string() : Scheme + " " + next;
            }
        }
        return {};
    }

    // Basic, when the proxy offers it and explicit credentials are given.
    std::string AnswerBasic(const std::vector<std::string>& challenges,
                            const std::optional<TProxyCredentials>& explicitOnes) {
        const bool basicOffered =
            std::any_of(challenges.begin(), challenges.end(),
                        [](const std::string& c) { return SchemeIs(c, "Basic"); });
        if (!basicOffered || !explicitOnes) {
            return {};
        }
        Scheme = "Basic";
        std::string user = explicitOnes->User;
        if (!explicitOnes->Domain.empty()) {
            user = explicitOnes->Domain + "\\" + user;
        }
        return "Basic " + Base64(user + ":" + explicitOnes->Password);
    }
};

TProxyAuthenticator::TProxyAuthenticator(std::string_view proxyHost)
    : state_(std::make_unique<TState>()) {
    state_->Target = L"HTTP/" + platform::WideFromUtf8(proxyHost);
}

TProxyAuthenticator::~TProxyAuthenticator() = default;

bool TProxyAuthenticator::AnsweredBasic() const noexcept {
    return state_->Scheme == "Basic";
}

std::string TProxyAuthenticator::Answer(const std::vector<std::string>& challenges) {
    TState& s = *state_;
    // A handshake takes three messages; a proxy that keeps asking refuses.
    if (++s.Rounds > 4) {
        return {};
    }
    if (s.Scheme == "Negotiate" || s.Scheme == "NTLM") {
        return s.Continue(challenges);
    }
    if (!s.Scheme.empty()) {
        return {}; // Basic credentials that were refused
    }
    const std::optional<TProxyCredentials> explicitOnes = CurrentCredentials();
    for (const char* scheme : {"Negotiate", "NTLM"}) {
        const bool offered = std::any_of(challenges.begin(), challenges.end(),
                                         [&](const std::string& c) { return SchemeIs(c, scheme); });
        if (offered && s.Acquire(platform::WideFromUtf8(scheme), explicitOnes)) {
            const std::string first = s.Step({});
            if (!first.empty()) {
                s.Scheme = scheme;
                return s.Scheme + " " + first;
            }
            Secur32().FreeCredentialsHandle(&s.Credentials);
            s.HaveCredentials = false;
            if (s.HaveContext) {
                Secur32().DeleteSecurityContext(&s.Context);
                s.HaveContext = false;
            }
        }
    }
    return s.AnswerBasic(challenges, explicitOnes);
}
