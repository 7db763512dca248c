// Fuzz target: the bytes as an archive held in memory. Opening (with the
// rebuild from local headers), every field of every item and the decoding of
// every item into a null stream run without touching the disk.

#include "fuzz/DirectoryFields.h"
#include "fuzz/ExtractItemsEntry.h"

#include "archive/MemoryStream.h"
#include "archive/StreamIO.h"
#include "archive/ZFDirManager.h"
#include "archive/ZFException.h"
#include "archive/ZipArchiver.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TZipArchiver archiver;
    archiver.Name = "Archiver";
    try {
        archiver.OpenArchiveStream(std::make_unique<TMemoryStream>(
            std::string(reinterpret_cast<const char*>(data), size)));
    } catch (const EZFException&) {
        return 0;
    } catch (const EStreamError&) {
        return 0;
    }
    TouchDirectory(*archiver.DirManager());
    DecodeEveryItem(archiver);
    archiver.CloseArchive();
    return 0;
}
