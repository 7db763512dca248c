/*
 * Writes the bytes unchanged, looping because write() may take only part of them; an interrupted
 * call is repeated, while another failure silently drops the rest.
 */
#include "platform/Console.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

void WriteStandard(TStandardStream stream, std::string_view utf8) {
    const int fd = stream == TStandardStream::Output ? STDOUT_FILENO : STDERR_FILENO;
    while (!utf8.empty()) {
        const ssize_t written = ::write(fd, utf8.data(), utf8.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        utf8.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace platform
