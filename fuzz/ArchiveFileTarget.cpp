// Fuzz target: the bytes as an archive file on disk, opened, read and
// extracted into a scratch folder (see OpenArchiveEntry.h). Slower than the
// in-memory target, but it covers output paths and files.

#include "fuzz/OpenArchiveEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzOpenArchive(data, size);
    return 0;
}
