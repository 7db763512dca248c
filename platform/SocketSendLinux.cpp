/*
 * Hands send to WriteLoop, which repeats it from the first unsent byte; an empty span makes no
 * call and counts as success.
 */
#include "platform/SocketSendLinux.h"

#include "platform/WriteLoopLinux.h"

#include <cstdint>
#include <sys/socket.h>

namespace platform {

std::error_code SendAll(int socket, std::span<const char> bytes) {
    const auto count = static_cast<std::int64_t>(bytes.size());
    return ErrorOf(WriteLoop(count, [&](std::int64_t done) {
        return ::send(socket, bytes.data() + done, static_cast<size_t>(count - done), MSG_NOSIGNAL);
    }));
}

} // namespace platform
