/*
 * Runs an HTTPS server as a child process for the lifetime of the object. The constructor has
 * openssl write a key and a certificate, picks a free port, starts s_server on it and polls until
 * a connection is accepted; the destructor kills the process. Url() is built from that same port.
 */
#include "support/SelfSignedTlsServer.h"

#include "support/LoopbackSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

void RunOpenssl(const QStringList& arguments) {
    QProcess openssl;
    openssl.start("openssl", arguments);
    // The exit code means something only once the process has finished; a program that cannot
    // start or runs over 60 seconds fails the first test.
    if (!openssl.waitForFinished(60'000) || openssl.exitCode() != 0) {
        throw std::runtime_error("openssl failed: " + openssl.readAllStandardError().toStdString());
    }
}

bool Accepts(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

} // namespace

TSelfSignedTlsServer::TSelfSignedTlsServer() {
    const QString key = dir_.filePath("key.pem");
    const QString certificate = dir_.filePath("certificate.pem");
    RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
    // The port is free again when this returns, which s_server needs to bind it.
    port_ = RefusingLoopbackPort();
    server_.start("openssl",
                  {"s_server", "-quiet", "-www", "-accept", QString("127.0.0.1:%1").arg(port_),
                   "-cert", certificate, "-key", key});
    if (!server_.waitForStarted(10'000)) {
        throw std::runtime_error("openssl s_server does not start");
    }
    // A started process is not yet listening, so the port is tried every 20 ms, with up to 500 *
    // 20 ms = 10 seconds of pauses.
    for (int attempt = 0; attempt < 500 && !Accepts(port_); ++attempt) {
        if (server_.state() == QProcess::NotRunning) {
            throw std::runtime_error("openssl s_server ended: " +
                                     server_.readAllStandardError().toStdString());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TSelfSignedTlsServer::~TSelfSignedTlsServer() {
    server_.kill();
    // Waits for the end of the killed process before the members are destroyed.
    server_.waitForFinished(10'000);
}

std::string TSelfSignedTlsServer::Url() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
}
