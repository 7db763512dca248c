#pragma once

#include <span>
#include <string>

namespace demo {

// One item to store in a ZIP archive. The name is written byte for byte as
// given (the reader decodes it with code page 850 unless Utf8Name is set);
// folder names end with "/".
struct TZipEntry {
    std::string StoredName;
    std::string Data;
    bool Deflate = true;
    bool Utf8Name = false;
};

// A complete single-volume ZIP archive (APPNOTE 6.3.x, no Zip64) holding the
// entries in order: local headers with their data, then the central directory.
std::string WriteZip(std::span<const TZipEntry> entries);

} // namespace demo
