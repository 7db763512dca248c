#include "support/OpensslProcessWindows.h"

#include <windows.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace testopenssl {
namespace {

using TUnixPathFunction = char*(__cdecl*)(const wchar_t*);

bool UnderWine() {
    // Wine's ntdll exports this function and that of real Windows does not.
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

} // namespace

std::string Command() {
    return UnderWine() ? "/usr/bin/openssl" : "openssl";
}

std::string ServerLimit() {
    // The trailing space lets the result stand directly before Command(); the limit is 120
    // seconds.
    return UnderWine() ? "/usr/bin/timeout 120 " : "";
}

std::string HostPath(const std::filesystem::path& path) {
    const auto unixPath = reinterpret_cast<TUnixPathFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    // Only Wine has this export, so on real Windows the path is used as it is.
    if (unixPath == nullptr) {
        return path.string();
    }
    char* converted = unixPath(path.wstring().c_str());
    if (converted == nullptr) {
        throw std::runtime_error("no Linux path for " + path.string());
    }
    std::string result(converted);
    // Wine allocates the converted path on the process heap, so the caller has to free it there.
    HeapFree(GetProcessHeap(), 0, converted);
    return result;
}

void Start(std::string commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        throw std::runtime_error("cannot start: " + commandLine);
    }
    // Either handle can be null although the start succeeded.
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
    // The end marker comes last, so a half-written file does not count, nor does a missing one,
    // which reads as empty text.
    return text.find("-----END CERTIFICATE-----") != std::string::npos;
}

void WaitUntil(const std::function<bool()>& condition, const char* what) {
    // 1500 tries with pauses of 20 ms make 30 seconds, plus the time the condition itself takes.
    for (int attempt = 0; attempt < 1500; ++attempt) {
        if (condition()) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error(what);
}

} // namespace testopenssl
