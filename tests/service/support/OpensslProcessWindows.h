#pragma once

// Running the host's openssl from the Windows tests. Under Wine the openssl
// of the Linux host runs: Wine starts a Linux program through CreateProcess
// but gives no handle that could wait for it or end it, so every wait looks at
// what the program leaves (its files, its port), and a server is started
// under `timeout` so that it ends in any case.

#include <filesystem>
#include <functional>
#include <string>

namespace testopenssl {

// The command that starts openssl, and the prefix that limits a server's life.
std::string Command();
std::string ServerLimit();
// The path by which openssl reaches a file of the test's own.
std::string HostPath(const std::filesystem::path& path);
// Starts commandLine without waiting for it.
void Start(std::string commandLine);
// True when file holds a whole PEM certificate.
bool HoldsCertificate(const std::filesystem::path& file);
// Polls condition for up to half a minute; throws std::runtime_error(what)
// when it never holds.
void WaitUntil(const std::function<bool()>& condition, const char* what);

} // namespace testopenssl
