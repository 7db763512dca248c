#include "support/AddressSpaceLimit.h"

#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace archivetest {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool CanLimit = false;
#else
constexpr bool CanLimit = true;
#endif

// The process's mapped address space now, in bytes.
std::int64_t MappedBytes() {
    std::int64_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * ::sysconf(_SC_PAGESIZE);
}

} // namespace

int WithinAddressSpace(std::int64_t headroom, const std::function<int()>& body) {
    if (!CanLimit) {
        return body();
    }
    const pid_t child = ::fork();
    if (child == -1) {
        return -1;
    }
    if (child == 0) {
        const auto bound = static_cast<rlim_t>(MappedBytes() + headroom);
        const rlimit limit{bound, bound};
        ::_exit(::setrlimit(RLIMIT_AS, &limit) == 0 ? body() : 125);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace archivetest
