#include "support/OpensslServerLinux.h"

#include "tests/common/TestSockets.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

void RunOpenssl(const QStringList& arguments) {
    QProcess openssl;
    openssl.start("openssl", arguments);
    if (!openssl.waitForFinished(60'000) || openssl.exitCode() != 0) {
        throw std::runtime_error("openssl failed: " + openssl.readAllStandardError().toStdString());
    }
}

void StartOpensslServer(QProcess& server, const QStringList& arguments, std::uint16_t port) {
    server.start("openssl", QStringList{"s_server"} + arguments);
    if (!server.waitForStarted(10'000)) {
        throw std::runtime_error("openssl s_server does not start");
    }
    for (int attempt = 0; attempt < 500 && !testsock::Connect(port).Valid(); ++attempt) {
        if (server.state() == QProcess::NotRunning) {
            throw std::runtime_error("openssl s_server ended: " +
                                     server.readAllStandardError().toStdString());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
