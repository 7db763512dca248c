#include "support/SelfSignedTlsServer.h"

#include "support/OpensslProcessWindows.h"
#include "tests/common/LoopbackSockets.h"
#include "tests/common/TempDir.h"

// The server takes a fixed number of connections and then ends by itself
// (see OpensslProcessWindows.h for why).

namespace {

constexpr int Connections = 2; // the readiness probe's and the client's

} // namespace

struct TSelfSignedTlsServer::TProcess {
    ziptest::TempDir Dir;
};

TSelfSignedTlsServer::TSelfSignedTlsServer() : process_(std::make_unique<TProcess>()) {
    using namespace testopenssl;
    const std::string key = HostPath(process_->Dir / "key.pem");
    const std::string certificate = HostPath(process_->Dir / "certificate.pem");

    Start(Command() +
          " req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
          " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
          key + " -out " + certificate);
    WaitUntil([&] { return HoldsCertificate(process_->Dir / "certificate.pem"); },
              "openssl made no certificate");

    port_ = RefusingLoopbackPort();
    Start(ServerLimit() + Command() + " s_server -quiet -www -naccept " +
          std::to_string(Connections) + " -accept 127.0.0.1:" + std::to_string(port_) + " -cert " +
          certificate + " -key " + key);
    WaitUntil([&] { return testsock::Connect(port_).Valid(); }, "openssl s_server does not start");
}

TSelfSignedTlsServer::~TSelfSignedTlsServer() {
    // Takes the server's last connection if the test did not, so it ends now.
    testsock::Connect(port_);
}

std::string TSelfSignedTlsServer::Url() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
}
