/*
 * Makes a fresh certificate and serves it with openssl s_server under QProcess until the object
 * goes away. The steps depend on each other: the key and certificate files must be complete before
 * the server starts, and the constructor probes the port so that a client can usually connect as
 * soon as it returns. TProcess holds the directory and the process together.
 */
#include "support/SelfSignedTlsServer.h"

#include "tests/common/LoopbackSockets.h"
#include "tests/common/TempDir.h"

#include <QProcess>
#include <stdexcept>
#include <thread>

namespace {

void RunOpenssl(const QStringList& arguments) {
    QProcess openssl;
    openssl.start("openssl", arguments);
    if (!openssl.waitForFinished(60'000) || openssl.exitCode() != 0) {
        throw std::runtime_error("openssl failed: " + openssl.readAllStandardError().toStdString());
    }
}

bool Accepts(std::uint16_t port) {
    return testsock::Connect(port).Valid();
}

} // namespace

// Members are destroyed in reverse order, so Server is gone before Dir, whose files it was given.
struct TSelfSignedTlsServer::TProcess {
    ziptest::TempDir Dir;
    QProcess Server;
};

// process_ is complete before the body runs, so if a later step throws it is still destroyed, and
// the QProcess destructor kills a server already running.
TSelfSignedTlsServer::TSelfSignedTlsServer() : process_(std::make_unique<TProcess>()) {
    const QString key = QString::fromStdString((process_->Dir / "key.pem").string());
    const QString certificate =
        QString::fromStdString((process_->Dir / "certificate.pem").string());
    RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
    port_ = RefusingLoopbackPort();
    QProcess& server = process_->Server;
    server.start("openssl",
                 {"s_server", "-quiet", "-www", "-accept", QString("127.0.0.1:%1").arg(port_),
                  "-cert", certificate, "-key", key});
    if (!server.waitForStarted(10'000)) {
        throw std::runtime_error("openssl s_server does not start");
    }
    for (int attempt = 0; attempt < 500 && !Accepts(port_); ++attempt) {
        // A server that has ended will never accept, so its error output is reported at once
        // without using up the remaining tries.
        if (server.state() == QProcess::NotRunning) {
            throw std::runtime_error("openssl s_server ended: " +
                                     server.readAllStandardError().toStdString());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TSelfSignedTlsServer::~TSelfSignedTlsServer() {
    // kill() only sends the signal; the wait gives the process up to 10 seconds to be gone.
    process_->Server.kill();
    process_->Server.waitForFinished(10'000);
}

std::string TSelfSignedTlsServer::Url() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
}
