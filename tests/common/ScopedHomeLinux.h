#pragma once

// A temporary home folder for one test. HOME and XDG_CONFIG_HOME point into
// it, and its user-dirs.dirs names Documents and Desktop folders with
// Spanish names (so a test sees that the XDG file was read). The folders are
// created only when asked. The environment is put back on destruction.
// (Linux: Windows takes these folders from the shell, not the environment.)

#include "tests/common/TempDir.h"

#include <filesystem>
#include <optional>
#include <string>

class ScopedHome {
public:
    enum class Folders { Create, Leave };

    explicit ScopedHome(Folders folders = Folders::Create);
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    std::filesystem::path Home() const;
    std::filesystem::path Documents() const; // <home>/Documentos
    std::filesystem::path Desktop() const;   // <home>/Escritorio

private:
    ziptest::TempDir dir_;
    std::optional<std::string> oldHome_;
    std::optional<std::string> oldConfigHome_;
};
