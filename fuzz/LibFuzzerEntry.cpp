// libFuzzer's entry for the archive-opening fuzz target.

#include "fuzz/OpenArchiveEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzOpenArchive(data, size);
    return 0;
}
