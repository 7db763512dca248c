/*
 * Gives a test its own home folder by writing an XDG user-dirs file into a temporary folder and
 * pointing HOME and XDG_CONFIG_HOME there. The old values are taken in the initialiser list,
 * before the constructor body changes them, and the destructor puts them back. The environment
 * belongs to the whole process, so these objects must be nested, not overlapped.
 */
#include "tests/common/ScopedHomeLinux.h"

#include <cstdlib>
#include <fstream>

namespace {

// An unset variable gives nullopt and an empty one gives "", so that Restore can tell them apart.
std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

} // namespace

ScopedHome::ScopedHome(Folders folders) : ScopedHome(folders, u"", u"Documentos", u"Escritorio") {}

ScopedHome::ScopedHome(std::u16string_view user, std::u16string_view documents,
                       std::u16string_view desktop)
    : ScopedHome(Folders::Create, user, documents, desktop) {}

// An empty user makes the temporary folder itself the home.
ScopedHome::ScopedHome(Folders folders, std::u16string_view user, std::u16string_view documents,
                       std::u16string_view desktop)
    : home_(user.empty() ? dir_.Path() : dir_.Path() / user), documents_(home_ / documents),
      desktop_(home_ / desktop), oldHome_(Variable("HOME")),
      oldConfigHome_(Variable("XDG_CONFIG_HOME")) {
    const std::filesystem::path config = Home() / ".config";
    std::filesystem::create_directories(config);
    // user-dirs.dirs is UTF-8, as the paths are here.
    std::ofstream(config / "user-dirs.dirs")
        << "# written by the test\n"
           "XDG_DESKTOP_DIR=\"$HOME/"
        << desktop_.filename().string() << "\"\nXDG_DOCUMENTS_DIR=\"$HOME/"
        << documents_.filename().string() << "\"\n";
    // With Leave the file still names both folders, but neither exists on disk.
    if (folders == Folders::Create) {
        std::filesystem::create_directory(Documents());
        std::filesystem::create_directory(Desktop());
    }
    setenv("HOME", Home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

ScopedHome::~ScopedHome() {
    Restore("HOME", oldHome_);
    Restore("XDG_CONFIG_HOME", oldConfigHome_);
}

std::filesystem::path ScopedHome::Documents() const {
    return documents_;
}

std::filesystem::path ScopedHome::Desktop() const {
    return desktop_;
}
