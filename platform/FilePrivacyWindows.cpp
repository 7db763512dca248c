/*
 * Gives one fixed answer without touching the file, even a missing one.
 */
#include "platform/FilePrivacy.h"

namespace platform {

bool OpenToOthers(std::u16string_view) {
    return false;
}

} // namespace platform
