#pragma once

// An HTTPS server on 127.0.0.1 whose certificate is self-signed (made afresh
// for each server), run as `openssl s_server -www`. No trusted authority
// vouches for it, so a client that verifies certificates must refuse it.
// SelfSignedTlsServerLinux.cpp runs openssl with QProcess;
// SelfSignedTlsServerWindows.cpp starts it through CreateProcess.

#include <cstdint>
#include <memory>
#include <string>

class TSelfSignedTlsServer {
public:
    TSelfSignedTlsServer();
    ~TSelfSignedTlsServer();
    TSelfSignedTlsServer(const TSelfSignedTlsServer&) = delete;
    TSelfSignedTlsServer& operator=(const TSelfSignedTlsServer&) = delete;

    std::string Url() const;

private:
    struct TProcess;
    std::unique_ptr<TProcess> process_;
    std::uint16_t port_ = 0;
};
