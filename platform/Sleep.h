#pragma once

// A pause of the calling thread; window messages are not processed meanwhile.

namespace platform {

void SleepMilliseconds(unsigned milliseconds);

} // namespace platform
