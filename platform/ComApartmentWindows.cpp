/*
 * Balances each successful CoInitialize, S_FALSE included, with one CoUninitialize at destruction.
 */
#include "platform/ComApartment.h"

#include <objbase.h>

namespace platform {

TComApartment::TComApartment() : initialised_(SUCCEEDED(::CoInitialize(nullptr))) {}

TComApartment::~TComApartment() {
    if (initialised_) {
        ::CoUninitialize();
    }
}

} // namespace platform
