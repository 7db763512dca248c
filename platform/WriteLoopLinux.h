#pragma once

// The one loop behind every write of the Linux files: to a file and to a
// socket alike.

#include <cerrno>
#include <cstdint>
#include <sys/types.h>
#include <system_error>

namespace platform {

struct TWritten {
    std::int64_t Count = 0;
    int Error = 0; // errno when Count falls short
};

// step(done) writes from byte done on and returns what write(2) would. A call
// cut short by a signal is made again; a call that takes nothing ends the
// loop, as a full device does.
template <typename TStep> TWritten WriteLoop(std::int64_t count, TStep step) {
    TWritten written;
    while (written.Count < count) {
        const ssize_t n = step(written.Count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            written.Error = n < 0 ? errno : EIO;
            break;
        }
        written.Count += n;
    }
    return written;
}

inline std::error_code ErrorOf(const TWritten& written) {
    return written.Error == 0 ? std::error_code()
                              : std::error_code(written.Error, std::generic_category());
}

} // namespace platform
