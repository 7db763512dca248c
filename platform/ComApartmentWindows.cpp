#include "platform/ComApartment.h"

#include <objbase.h>

namespace platform {

TComApartment::TComApartment() : Initialised(SUCCEEDED(::CoInitialize(nullptr))) {}

TComApartment::~TComApartment() {
    if (Initialised) {
        ::CoUninitialize();
    }
}

} // namespace platform
