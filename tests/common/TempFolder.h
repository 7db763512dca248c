#pragma once

#include "tests/common/TempDir.h"

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything
// in it when the test ends.
class TempFolder {
public:
    const std::filesystem::path& Path() const { return Dir_.Path(); }
    // The path as the program's Windows-1252 texts hold it (ASCII here).
    std::string Ansi() const { return Dir_.Path().string(); }

private:
    ziptest::TempDir Dir_;
};
