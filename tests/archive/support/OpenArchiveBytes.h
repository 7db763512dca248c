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
    bool Opened = false;
    int Native = -1; // native error of a failed open, -1 when it opened
    std::string Message;
    std::vector<TDirItem> Items;
    std::int64_t PrefixLength = 0;
    std::int64_t DirectoryStart = 0;
    std::string GlobalComment;
    std::int64_t FileSize = 0;

    std::vector<std::u16string> Names() const;
};

OpenOutcome OpenArchiveFile(const std::filesystem::path& path,
                            const std::function<void(TZipArchiver&)>& setup = {});
OpenOutcome OpenArchiveBytes(std::string_view bytes,
                             const std::function<void(TZipArchiver&)>& setup = {});

} // namespace archivetest
