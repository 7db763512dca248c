#include "support/SelfSignedTlsServer.h"

#include "support/OpensslServerLinux.h"
#include "tests/common/LoopbackSockets.h"
#include "tests/common/TempDir.h"

// Members are destroyed in reverse order, so Server is gone before Dir, whose files it was given.
struct TSelfSignedTlsServer::TProcess {
    ziptest::TempDir Dir;
    QProcess Server;
};

TSelfSignedTlsServer::TSelfSignedTlsServer() : process_(std::make_unique<TProcess>()) {
    const QString key = QString::fromStdString((process_->Dir / "key.pem").string());
    const QString certificate =
        QString::fromStdString((process_->Dir / "certificate.pem").string());
    RunOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
    port_ = RefusingLoopbackPort();
    StartOpensslServer(process_->Server,
                       {"-quiet", "-www", "-accept", QString("127.0.0.1:%1").arg(port_), "-cert",
                        certificate, "-key", key},
                       port_);
}

TSelfSignedTlsServer::~TSelfSignedTlsServer() {
    // kill() only sends the signal; the wait gives the process up to 10 seconds to be gone.
    process_->Server.kill();
    process_->Server.waitForFinished(10'000);
}

std::string TSelfSignedTlsServer::Url() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
}
