/*
 * Gives a constant answer and asks the system nothing.
 */
#include "platform/ProcessAccount.h"

namespace platform {

bool RunsAsLocalSystem() {
    return false;
}

} // namespace platform
