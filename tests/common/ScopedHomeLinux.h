#pragma once

// A temporary home folder for one test. HOME and XDG_CONFIG_HOME point into
// it, and its user-dirs.dirs names Documents and Desktop folders with
// Spanish names (so a test sees that the XDG file was read), or the names
// given. The folders are created only when asked. The environment is put back
// on destruction. (Linux: Windows takes these folders from the shell, not the
// environment.)

#include "tests/common/TempDir.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class ScopedHome {
public:
    enum class Folders { Create, Leave };

    explicit ScopedHome(Folders folders = Folders::Create);
    // The home folder named user, with its folders named documents and
    // desktop, all created.
    ScopedHome(std::u16string_view user, std::u16string_view documents,
               std::u16string_view desktop);
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    std::filesystem::path Home() const { return home_; }
    std::filesystem::path Documents() const; // <home>/Documentos
    std::filesystem::path Desktop() const;   // <home>/Escritorio

private:
    ScopedHome(Folders folders, std::u16string_view user, std::u16string_view documents,
               std::u16string_view desktop);

    ziptest::TempDir dir_;
    std::filesystem::path home_;
    std::filesystem::path documents_;
    std::filesystem::path desktop_;
    std::optional<std::string> oldHome_;
    std::optional<std::string> oldConfigHome_;
};
