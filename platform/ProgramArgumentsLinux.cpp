/*
 * Copies argv unchanged; slash switches are refused, as a path may start with one.
 */
#include "platform/ProgramArguments.h"

namespace platform {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

bool TakesSlashSwitches() {
    return false;
}

} // namespace platform
