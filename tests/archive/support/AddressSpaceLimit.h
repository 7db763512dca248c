#pragma once

// Runs part of a test where the address space has little room beyond what
// the process already uses, so that an allocation far larger than the work
// needs fails as it would in a 32-bit process. On Linux the part runs in a
// child process under RLIMIT_AS (except under AddressSanitizer, whose shadow
// memory needs terabytes of address space: there it runs unbounded, in this
// process). On Windows it runs in this process: in the 32-bit build the
// address space itself is the bound.

#include <cstdint>
#include <functional>

namespace archivetest {

// What body returns (0 to 255), or -1 when it did not end normally (a
// signal, a crash).
int WithinAddressSpace(std::int64_t headroom, const std::function<int()>& body);

} // namespace archivetest
