#pragma once

// Who the process runs as, where that changes where an installation may go.

namespace platform {

// True when the process runs as Windows' LocalSystem account (a deployment
// tool's service: its Documents folder is config\systemprofile, no one's
// desktop). Always false on Linux, where root has a home of its own.
bool RunsAsLocalSystem();

} // namespace platform
