#pragma once

// An HTTPS server on 127.0.0.1 whose certificate is self-signed (made afresh
// for each server), run as `openssl s_server -www`. No trusted authority
// vouches for it, so a client that verifies certificates must refuse it.

#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <string>

class TSelfSignedTlsServer {
public:
    TSelfSignedTlsServer();
    ~TSelfSignedTlsServer();
    TSelfSignedTlsServer(const TSelfSignedTlsServer&) = delete;
    TSelfSignedTlsServer& operator=(const TSelfSignedTlsServer&) = delete;

    std::string Url() const;

private:
    QTemporaryDir dir_;
    QProcess server_;
    std::uint16_t port_ = 0;
};
