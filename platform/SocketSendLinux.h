#pragma once

// Sending on a socket that the caller owns (the demo service's connections).

#include <span>
#include <system_error>

namespace platform {

// Writes every byte to a connected socket; a peer that has gone fails with
// EPIPE instead of ending the process by SIGPIPE.
std::error_code SendAll(int socket, std::span<const char> bytes);

} // namespace platform
