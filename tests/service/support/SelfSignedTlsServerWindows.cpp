#include "support/SelfSignedTlsServer.h"

#include "tests/common/LoopbackSockets.h"
#include "tests/common/TempDir.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

// Under Wine the openssl of the Linux host runs the server: Wine starts a
// Linux program through CreateProcess but gives no handle that could wait for
// it or end it. So every wait here looks at what the program leaves (its
// files, its port), the server takes a fixed number of connections and then
// ends by itself, and `timeout` ends it in any case.

namespace {

constexpr int Connections = 2; // the readiness probe's and the client's

using TUnixPathFunction = char*(__cdecl*)(const wchar_t*);

// The Linux path of a Windows path under Wine; the path itself elsewhere.
std::string HostPath(const std::filesystem::path& path) {
    const auto unixPath = reinterpret_cast<TUnixPathFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unixPath == nullptr) {
        return path.string();
    }
    char* converted = unixPath(path.wstring().c_str());
    if (converted == nullptr) {
        throw std::runtime_error("no Linux path for " + path.string());
    }
    std::string result(converted);
    HeapFree(GetProcessHeap(), 0, converted);
    return result;
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

void Start(std::string commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        throw std::runtime_error("cannot start: " + commandLine);
    }
    if (process.hProcess != nullptr) {
        CloseHandle(process.hProcess);
    }
    if (process.hThread != nullptr) {
        CloseHandle(process.hThread);
    }
}

bool HoldsCertificate(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return text.find("-----END CERTIFICATE-----") != std::string::npos;
}

template <typename Condition> void WaitUntil(Condition condition, const char* what) {
    for (int attempt = 0; attempt < 1500; ++attempt) {
        if (condition()) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error(what);
}

} // namespace

struct TSelfSignedTlsServer::TProcess {
    ziptest::TempDir Dir;
};

TSelfSignedTlsServer::TSelfSignedTlsServer() : process_(std::make_unique<TProcess>()) {
    const std::string key = HostPath(process_->Dir / "key.pem");
    const std::string certificate = HostPath(process_->Dir / "certificate.pem");
    const std::string openssl = UnderWine() ? "/usr/bin/openssl" : "openssl";
    const std::string limit = UnderWine() ? "/usr/bin/timeout 120 " : "";

    Start(openssl +
          " req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
          " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
          key + " -out " + certificate);
    WaitUntil([&] { return HoldsCertificate(process_->Dir / "certificate.pem"); },
              "openssl made no certificate");

    port_ = RefusingLoopbackPort();
    Start(limit + openssl + " s_server -quiet -www -naccept " + std::to_string(Connections) +
          " -accept 127.0.0.1:" + std::to_string(port_) + " -cert " + certificate + " -key " + key);
    WaitUntil([&] { return testsock::Connect(port_).Valid(); }, "openssl s_server does not start");
}

TSelfSignedTlsServer::~TSelfSignedTlsServer() {
    // Takes the server's last connection if the test did not, so it ends now.
    testsock::Connect(port_);
}

std::string TSelfSignedTlsServer::Url() const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/";
}
