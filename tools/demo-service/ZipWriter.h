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

// A complete single-volume ZIP archive holding the entries in order, written
// by libzip: deflated at its best level or stored, dated 1 September 2023,
// folders with the directory attribute and files with the archive attribute.
std::string WriteZip(std::span<const TZipEntry> entries);

} // namespace demo
