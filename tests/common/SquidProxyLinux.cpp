/*
 * Runs a real squid as a child process for one test. The constructor finds a free port, writes the
 * configuration and the files it names, starts squid and returns once a connection is accepted;
 * the destructor ends it. The process number ties these together: it is positive only while there
 * is a child to stop and wait for. The log methods read the file squid writes in the temporary
 * folder.
 */
#include "tests/common/SquidProxyLinux.h"

#include "tests/common/TestSockets.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace testproxy {
namespace {

constexpr const char* Squid = "/usr/sbin/squid";
constexpr const char* HelperFolder = "/usr/lib/squid/";

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An Apache MD5 hash of the password, as basic_ncsa_auth reads it.
std::string PasswordHash(const std::string& password) {
    const std::string command = "openssl passwd -apr1 '" + password + "'";
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.c_str(), "r"), &pclose);
    std::array<char, 256> line{};
    if (!pipe || !std::fgets(line.data(), line.size(), pipe.get())) {
        throw std::runtime_error("openssl passwd gave no hash");
    }
    std::string hash = line.data();
    // fgets keeps the line break, which would otherwise end up in the password file after the
    // hash.
    while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r')) {
        hash.pop_back();
    }
    return hash;
}

std::string Configuration(const fs::path& folder, std::uint16_t port, TProxyAuth auth) {
    const std::string dir = folder.string();
    std::string conf = "http_port 127.0.0.1:" + std::to_string(port) +
                       "\n"
                       "pid_filename none\n"
                       "cache_log " +
                       dir + "/cache.log\naccess_log stdio:" + dir +
                       "/access.log\n"
                       "cache_store_log none\n"
                       "cache deny all\n"
                       "cache_mem 8 MB\n"
                       "coredump_dir " +
                       dir +
                       "\n"
                       "shutdown_lifetime 0 seconds\n"
                       "hosts_file " +
                       dir +
                       "/hosts\n"
                       "dns_nameservers 127.0.0.1\n"
                       "visible_hostname sendara-test-proxy\n"
                       "acl CONNECT method CONNECT\n";
    // squid takes a user to change to only when it starts as root; otherwise it goes on as the
    // user running the test.
    if (geteuid() == 0) {
        conf += "cache_effective_user proxy\n";
    }
    switch (auth) {
    case TProxyAuth::None:
        conf += "http_access allow localhost\n";
        break;
    case TProxyAuth::Basic:
        // Naming "users" in the access rule is what makes squid ask for credentials: a request
        // without them gets a 407.
        conf += std::string("auth_param basic program ") + HelperFolder + "basic_ncsa_auth " + dir +
                "/passwords\n"
                "auth_param basic children 1\n"
                "auth_param basic realm Sendara test proxy\n"
                "acl users proxy_auth REQUIRED\n"
                "http_access allow localhost users\n";
        break;
    case TProxyAuth::Ntlm:
        conf += std::string("auth_param ntlm program ") + HelperFolder +
                "ntlm_fake_auth\n"
                "auth_param ntlm children 1\n"
                "acl users proxy_auth REQUIRED\n"
                "http_access allow localhost users\n";
        break;
    }
    // squid takes the first access rule that matches, so this refusal must come after the allowing
    // rule.
    return conf + "http_access deny all\n";
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    // Everything but the execute bits, 0777 less 0111, gives 0666: squid can write its logs even
    // after it has changed user.
    fs::permissions(file, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                             fs::perms::others_exec));
}

} // namespace

bool SquidInstalled() {
    return ::access(Squid, X_OK) == 0;
}

// The probe socket closes at the end of its own block, which frees the port for squid. A
// constructor that throws runs no destructor for its object, so each failure below must leave no
// child behind by itself.
TSquidProxy::TSquidProxy(TProxyAuth auth, const std::vector<std::string>& hostNames,
                         const std::string& user, const std::string& password) {
    // A free port: taken from the system, then given to squid.
    { const testsock::TSocket probe = testsock::BindLoopback(port_); }
    const fs::path dir = folder_.Path();
    fs::permissions(dir, fs::perms::all);
    std::string hosts = "127.0.0.1 localhost";
    for (const std::string& name : hostNames) {
        hosts += " " + name;
    }
    WriteText(dir / "hosts", hosts + "\n");
    // Written for every kind of authentication, so openssl is needed even where only Basic reads
    // the file.
    WriteText(dir / "passwords", user + ":" + PasswordHash(password) + "\n");
    WriteText(dir / "cache.log", "");
    WriteText(dir / "access.log", "");
    WriteText(dir / "squid.conf", Configuration(dir, port_, auth));

    const std::string conf = (dir / "squid.conf").string();
    const std::string out = (dir / "squid.out").string();
    // With -N squid stays in the foreground, so the process started here is the one to signal and
    // wait for. The list must end with a null pointer.
    std::vector<char*> args{const_cast<char*>(Squid), const_cast<char*>("-N"),
                            const_cast<char*>("-f"), const_cast<char*>(conf.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output is opened first, then copied to standard error; in the other order the
    // errors would miss the file.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = posix_spawn(&pid_, Squid, &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, which is why errno is not read.
    if (spawned != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start squid: " + std::string(std::strerror(spawned)));
    }
    // Ready once it accepts connections; squid takes a moment to start.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // WNOHANG gives 0 while squid still runs. Getting its number back means that it has ended
        // and been waited for, so the number must not be signalled again.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("squid ended at start:\n" + ReadText(dir / "squid.out") +
                                     ReadText(dir / "cache.log"));
        }
        // This connection sends no request and closes at once; it only shows that squid is
        // listening.
        if (testsock::Connect(port_).Valid()) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    throw std::runtime_error("squid did not listen within 30 s:\n" + ReadText(dir / "cache.log"));
}

TSquidProxy::~TSquidProxy() {
    // Zero or less must never reach kill, where such numbers stand for groups of processes.
    if (pid_ > 0) {
        // With a shutdown lifetime of 0 squid ends at once, its helpers with it.
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string TSquidProxy::Url(const std::string& user, const std::string& password) const {
    const std::string credentials = user.empty() ? std::string{} : user + ":" + password + "@";
    return "http://" + credentials + "127.0.0.1:" + std::to_string(port_);
}

std::string TSquidProxy::AccessLog() const {
    return ReadText(folder_.Path() / "access.log");
}

bool TSquidProxy::WaitForLog(const std::string& text) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The log is read before the clock, so a text already there succeeds at once. The whole file
    // is read anew each time, so older entries match too.
    while (AccessLog().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace testproxy
