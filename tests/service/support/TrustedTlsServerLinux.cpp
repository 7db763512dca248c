#include "support/TrustedTlsServer.h"

#include "service/CurlTlsLinux.h"
#include "support/OpensslServerLinux.h"
#include "support/TestCertificateConfig.h"
#include "tests/common/LoopbackSockets.h"
#include "tests/common/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString Path(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Makes folder/name.key and folder/name.pem: the authority's own when issuer
// is empty, otherwise signed by issuer's .pem and .key (issuer is their path
// without the extension).
void MakeCertificate(const std::filesystem::path& folder, const std::string& name,
                     const QString& subject, const QString& section,
                     const std::filesystem::path& issuer = {}) {
    QStringList arguments{"req",
                          "-x509",
                          "-newkey",
                          "ec",
                          "-pkeyopt",
                          "ec_paramgen_curve:prime256v1",
                          "-nodes",
                          "-days",
                          "1",
                          "-config",
                          Path(folder / (name + ".cnf")),
                          "-extensions",
                          section,
                          "-subj",
                          subject,
                          "-keyout",
                          Path(folder / (name + ".key")),
                          "-out",
                          Path(folder / (name + ".pem"))};
    if (!issuer.empty()) {
        std::filesystem::path pem = issuer;
        std::filesystem::path key = issuer;
        arguments << "-CA" << Path(pem += ".pem") << "-CAkey" << Path(key += ".key");
    }
    RunOpenssl(arguments);
}

// The test authority: made once for the program, and trusted by the client's
// connections from before the first test until the program ends.
class TTestAuthority final : public testing::Environment {
public:
    static const TTestAuthority* Instance;

    void SetUp() override {
        WriteCertificateConfiguration(dir_ / "authority.cnf", "serverAuth");
        MakeCertificate(dir_.Path(), "authority", "/CN=Sendara test authority", "authority");
        curltls::TrustAlsoForTests((dir_ / "authority.pem").string());
        Instance = this;
    }
    void TearDown() override {
        Instance = nullptr;
        curltls::TrustAlsoForTests({});
    }

    // The path of its .pem and .key without the extension.
    std::filesystem::path Files() const { return dir_ / "authority"; }

private:
    ziptest::TempDir dir_;
};

const TTestAuthority* TTestAuthority::Instance = nullptr;

// GoogleTest owns the environment and deletes it at the end.
[[maybe_unused]] testing::Environment* const Registered =
    testing::AddGlobalTestEnvironment(std::make_unique<TTestAuthority>().release());

} // namespace

struct TTrustedTlsServer::TFiles {
    ziptest::TempDir Dir;
    QProcess Server;
};

TTrustedTlsServer::TTrustedTlsServer(const TTlsServerOptions& options)
    : files_(std::make_unique<TFiles>()) {
    const TTestAuthority* authority = TTestAuthority::Instance;
    if (authority == nullptr) {
        throw std::runtime_error("the test authority is not set up");
    }
    const ziptest::TempDir& dir = files_->Dir;
    WriteCertificateConfiguration(dir / "server.cnf", options.KeyUsage);
    MakeCertificate(dir.Path(), "server", "/CN=localhost", "server", authority->Files());

    port_ = RefusingLoopbackPort();
    QStringList arguments{"-quiet", "-www", "-max_send_frag", "1024"};
    if (!options.Protocol.empty()) {
        arguments << QString::fromStdString(options.Protocol).split(' ', Qt::SkipEmptyParts);
    }
    arguments << "-accept" << QString("127.0.0.1:%1").arg(port_) << "-cert"
              << Path(dir / "server.pem") << "-key" << Path(dir / "server.key");
    StartOpensslServer(files_->Server, arguments, port_);
}

TTrustedTlsServer::~TTrustedTlsServer() {
    files_->Server.kill();
    files_->Server.waitForFinished(10'000);
}

std::string TTrustedTlsServer::Url() const {
    return "https://localhost:" + std::to_string(port_) + "/";
}
