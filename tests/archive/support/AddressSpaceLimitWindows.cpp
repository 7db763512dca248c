#include "support/AddressSpaceLimit.h"

namespace archivetest {

int WithinAddressSpace(std::int64_t, const std::function<int()>& body) {
    return body();
}

} // namespace archivetest
