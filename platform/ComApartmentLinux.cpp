/*
 * Does nothing on construction or destruction; initialised_ simply stays false.
 */
#include "platform/ComApartment.h"

namespace platform {

TComApartment::TComApartment() = default;
TComApartment::~TComApartment() = default;

} // namespace platform
