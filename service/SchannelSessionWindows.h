#pragma once

// TLS over a TWinsockStream through Schannel (SSPI), for https:// on
// Windows. The server's certificate chain is checked with the system's
// trusted roots, for server authentication use, and its name against the
// host (CERT_CHAIN_POLICY_SSL); a certificate that fails fails the request
// with THttpFailure::Certificate.

#include "service/WinsockStreamWindows.h"

#define SECURITY_WIN32
#include <security.h>

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The structure that sessions describe their credentials with: the current
// SCH_CREDENTIALS where Windows takes it, or the older SCHANNEL_CRED. Tests
// have later sessions start from the older one, as on Windows before 10.
enum class TSchannelCredentials { Current, Older };
void StartSchannelCredentialsAt(TSchannelCredentials first) noexcept;

class TSchannelSession {
public:
    // Makes the TLS handshake with host over stream and verifies the server.
    TSchannelSession(TWinsockStream& stream, const std::string& host, const TWaitStep& step);
    ~TSchannelSession();
    TSchannelSession(const TSchannelSession&) = delete;
    TSchannelSession& operator=(const TSchannelSession&) = delete;

    void Send(std::string_view plain, const TWaitStep& step);
    // Waits for data; returns how many plain bytes came, 0 once the server
    // has closed the session with its close_notify. Throws
    // EHttpError(Transfer) when the connection closes without it.
    std::size_t Receive(std::span<char> buffer, const TWaitStep& step);

private:
    // Runs the handshake until Schannel is content, also for the messages that
    // TLS 1.3 sends after it.
    void Handshake(const TWaitStep& step);
    // Refuses a session below TLS 1.2, whatever the system allowed.
    void CheckProtocol();
    void VerifyServer();
    // Decrypts what has come so far into plain_; false when more is needed.
    bool Decrypt(const TWaitStep& step);
    // Appends the plain bytes of a decrypted record to plain_ and drops the
    // record from incoming_, keeping what followed it.
    void TakeDecrypted(std::span<const SecBuffer> buffers);
    // The server has closed the session: nothing after its close_notify
    // counts.
    void EndSession();
    // Appends what the connection brings next to incoming_; 0 when it closed.
    std::size_t ReceiveMore(const TWaitStep& step);

    TWinsockStream& stream_;
    std::wstring host_;
    CredHandle credentials_{};
    bool haveCredentials_ = false;
    CtxtHandle context_{};
    bool haveContext_ = false;
    SecPkgContext_StreamSizes sizes_{};
    std::vector<char> incoming_; // received, not yet decrypted
    std::string plain_;          // decrypted, not yet handed out
    bool closed_ = false;
};
