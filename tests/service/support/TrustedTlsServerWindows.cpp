#include "support/TrustedTlsServer.h"

#include "support/OpensslProcessWindows.h"
#include "support/TestCertificateConfig.h"
#include "tests/common/LoopbackSockets.h"
#include "tests/common/TempDir.h"

#include <windows.h>

#include <wincrypt.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

using namespace testopenssl;

namespace {

constexpr int Connections = 2; // the readiness probe's and the client's

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes folder/name.key and folder/name.pem with openssl req: the
// authority's own when issuer is empty, otherwise signed by issuer's .pem and
// .key (issuer is their path without the extension).
void MakeCertificate(const std::filesystem::path& folder, const std::string& name,
                     const std::string& subject, const std::string& section,
                     const std::filesystem::path& issuer = {}) {
    const auto with = [](std::filesystem::path path, const char* extension) {
        return HostPath(path += extension);
    };
    const std::string signer =
        issuer.empty() ? std::string()
                       : " -CA " + with(issuer, ".pem") + " -CAkey " + with(issuer, ".key");
    Start(Command() + " req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes" +
          " -days 1 -config " + HostPath(folder / (name + ".cnf")) + " -extensions " + section +
          signer + " -subj " + subject + " -keyout " + HostPath(folder / (name + ".key")) +
          " -out " + HostPath(folder / (name + ".pem")));
    WaitUntil([&] { return HoldsCertificate(folder / (name + ".pem")); },
              "openssl made no certificate");
}

// The test authority: made once for the program, trusted from before the
// first test until the program ends.
class TTestAuthority final : public testing::Environment {
public:
    static const TTestAuthority* Instance;

    void SetUp() override {
        WriteCertificateConfiguration(dir_ / "authority.cnf", "serverAuth");
        // A name of its own, so programs that run side by side in one Wine
        // prefix never take each other's authority out of the store.
        const std::string subject = "/CN=Sendara-test-authority-" +
                                    std::to_string(GetCurrentProcessId()) + "-" +
                                    std::to_string(GetTickCount64());
        MakeCertificate(dir_.Path(), "authority", subject, "authority");
        const std::string pem = ReadFile(dir_ / "authority.pem");
        DWORD size = 0;
        if (!CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()),
                                  CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
            throw std::runtime_error("the authority's certificate is no PEM");
        }
        std::vector<BYTE> der(size);
        CryptStringToBinaryA(pem.data(), static_cast<DWORD>(pem.size()), CRYPT_STRING_BASE64HEADER,
                             der.data(), &size, nullptr, nullptr);
        store_ =
            CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
        if (store_ == nullptr ||
            !CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING, der.data(), size,
                                              CERT_STORE_ADD_REPLACE_EXISTING, &added_)) {
            throw std::runtime_error("the test authority cannot be trusted: error " +
                                     std::to_string(GetLastError()));
        }
        Instance = this;
    }

    void TearDown() override {
        Instance = nullptr;
        if (added_ != nullptr) {
            CertDeleteCertificateFromStore(added_); // frees the context too
            added_ = nullptr;
        }
        if (store_ != nullptr) {
            CertCloseStore(store_, 0);
            store_ = nullptr;
        }
    }

    // The path of its .pem and .key without the extension.
    std::filesystem::path Files() const { return dir_ / "authority"; }

private:
    ziptest::TempDir dir_;
    HCERTSTORE store_ = nullptr;
    const CERT_CONTEXT* added_ = nullptr;
};

const TTestAuthority* TTestAuthority::Instance = nullptr;

// GoogleTest owns the environment and deletes it at the end.
[[maybe_unused]] testing::Environment* const Registered =
    testing::AddGlobalTestEnvironment(std::make_unique<TTestAuthority>().release());

} // namespace

struct TTrustedTlsServer::TFiles {
    ziptest::TempDir Dir;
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
    Start(ServerLimit() + Command() + " s_server -quiet -www -max_send_frag 1024 " +
          options.Protocol + " -naccept " + std::to_string(Connections) +
          " -accept 127.0.0.1:" + std::to_string(port_) + " -cert " + HostPath(dir / "server.pem") +
          " -key " + HostPath(dir / "server.key"));
    WaitUntil([&] { return testsock::Connect(port_).Valid(); }, "openssl s_server does not start");
}

TTrustedTlsServer::~TTrustedTlsServer() {
    // Takes the server's last connection if the test did not, so it ends now.
    testsock::Connect(port_);
}

std::string TTrustedTlsServer::Url() const {
    return "https://localhost:" + std::to_string(port_) + "/";
}
