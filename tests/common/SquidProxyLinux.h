#pragma once

// A real squid (Debian's package) as the proxy of a test: started on a free
// loopback port with a configuration written into a temporary folder, and
// stopped when the object goes. It serves only the loopback interface, caches
// nothing, resolves names from its own hosts file (every name the test gives
// is 127.0.0.1) and asks for the authentication chosen:
// - Basic: a user and password checked by basic_ncsa_auth against a password
//   file that the helper writes (openssl's Apache MD5 hash);
// - Ntlm: squid's ntlm_fake_auth, which runs the NTLM exchange and takes any
//   user, without a domain.
// Started as root squid gives up its rights to the "proxy" user (its
// cache_effective_user), which must be able to write the folder: the folder is
// opened to every user.

#include "tests/common/TempDir.h"

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testproxy {

enum class TProxyAuth { None, Basic, Ntlm };

class TSquidProxy {
public:
    // hostNames: names squid resolves to 127.0.0.1. Throws std::runtime_error
    // (with squid's log) when squid does not come up.
    TSquidProxy(TProxyAuth auth, const std::vector<std::string>& hostNames = {},
                const std::string& user = "sendara", const std::string& password = "s3creto");
    ~TSquidProxy();
    TSquidProxy(const TSquidProxy&) = delete;
    TSquidProxy& operator=(const TSquidProxy&) = delete;

    std::uint16_t Port() const noexcept { return port_; }
    // "http://127.0.0.1:<port>", with "user:password@" when given.
    std::string Url(const std::string& user = {}, const std::string& password = {}) const;
    // What squid logged of each request (its access log), for failure messages.
    std::string AccessLog() const;
    // Waits until the access log holds text; false when 30 s pass first.
    bool WaitForLog(const std::string& text) const;

private:
    ziptest::TempDir folder_;
    std::uint16_t port_ = 0;
    pid_t pid_ = -1;
};

// True when squid is installed where Debian puts it.
bool SquidInstalled();

} // namespace testproxy
