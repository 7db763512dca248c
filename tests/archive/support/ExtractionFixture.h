#pragma once

// An archive written to a temporary folder, opened by a real component whose
// events are recorded, extracting into "out" beside it.

#include "archive/ZipArchiver.h"
#include "support/RunRecorder.h"
#include "tests/common/TempDir.h"
#include "tests/common/ZipWriter.h"

#include <filesystem>
#include <string>
#include <vector>

namespace archivetest {

class TExtraction {
public:
    explicit TExtraction(const std::string& archiveBytes);
    explicit TExtraction(const std::vector<ziptest::ZipItem>& items);

    // Selects with "*.*" unless masks were added, and extracts.
    void Run();

    std::filesystem::path Out() const { return Dir / "out"; }
    // The file's contents, or "<missing>".
    std::string Output(const std::string& relative) const;
    // Every path below the temporary folder, relative to it, sorted.
    std::vector<std::string> Tree() const;
    // Events as short lines: "overall start 0", "file process 33.3 a.txt", ...
    std::vector<std::string> Trace() const;

    ziptest::TempDir Dir;
    TZipArchiver Archiver;
    TRunRecorder Recorder{Archiver};
};

ziptest::ZipItem FileItem(std::string name, std::string data, std::uint16_t method = 0);
ziptest::ZipItem FolderItem(std::string name, std::uint32_t attributes = 0x10);
std::string BuildArchive(std::vector<ziptest::ZipItem> items);

} // namespace archivetest
