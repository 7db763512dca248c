/*
 * Pauses the calling thread through the Win32 Sleep call.
 */
#include "platform/Sleep.h"

#include <windows.h>

namespace platform {

void SleepMilliseconds(unsigned milliseconds) {
    ::Sleep(milliseconds);
}

} // namespace platform
