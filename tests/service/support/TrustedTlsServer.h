#pragma once

// An HTTPS server on 127.0.0.1, run as `openssl s_server -www`, whose
// certificate for localhost (and 127.0.0.1) a test authority issued, an
// authority that the test program trusts: it is made when the program starts
// and trusted before the first test runs until the program ends. On Windows
// it goes in the user's root store (the system's chain engine reads the
// store once), which is meant for Wine: a real Windows asks the user to
// confirm a new root in that store. On Linux the client's connections are
// told to trust it besides the system's (curltls::TrustAlsoForTests).
//
// The server answers GET / with a status page (the negotiated protocol among
// its lines), read until the server closes, and writes records of at most
// 1 KiB, so the answer spans several TLS records.

#include <cstdint>
#include <memory>
#include <string>

struct TTlsServerOptions {
    // The certificate's extended key usage, in openssl's words; empty: the
    // certificate has no such extension (and so is good for any use).
    std::string KeyUsage = "serverAuth";
    // s_server's protocol option ("-tls1_2", "-tls1_3"); empty: its defaults.
    std::string Protocol;
};

class TTrustedTlsServer {
public:
    explicit TTrustedTlsServer(const TTlsServerOptions& options = {});
    ~TTrustedTlsServer();
    TTrustedTlsServer(const TTrustedTlsServer&) = delete;
    TTrustedTlsServer& operator=(const TTrustedTlsServer&) = delete;

    std::uint16_t Port() const noexcept { return port_; }
    // "https://localhost:<port>/": Wine checks a certificate's DNS names
    // against the host, not its IP addresses.
    std::string Url() const;

private:
    struct TFiles;
    std::unique_ptr<TFiles> files_;
    std::uint16_t port_ = 0;
};
