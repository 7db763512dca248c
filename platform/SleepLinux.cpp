#include "platform/Sleep.h"

#include <cerrno>
#include <ctime>

namespace platform {

void SleepMilliseconds(unsigned milliseconds) {
    timespec left{static_cast<std::time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1'000'000};
    // A signal cuts the pause short; the rest is slept afterwards.
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

} // namespace platform
