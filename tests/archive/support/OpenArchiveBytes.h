#pragma once

// Opens archive bytes through the real component (written to a temporary
// file first) and keeps what the tests compare: the items or the error.

#include "archive/DirItem.h"
#include "archive/ZipArchiver.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace archivetest {

struct OpenOutcome {
    bool opened = false;
    int native = -1; // native error of a failed open, -1 when it opened
    std::string message;
    std::vector<TDirItem> items;
    std::int64_t prefixLength = 0;
    std::int64_t directoryStart = 0;
    std::string globalComment;
    std::int64_t fileSize = 0;

    std::vector<std::u16string> Names() const;
};

OpenOutcome OpenArchiveFile(const std::filesystem::path& path,
                            const std::function<void(TZipArchiver&)>& setup = {});
OpenOutcome OpenArchiveBytes(std::string_view bytes,
                             const std::function<void(TZipArchiver&)>& setup = {});

} // namespace archivetest
