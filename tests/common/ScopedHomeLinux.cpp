#include "tests/common/ScopedHomeLinux.h"

#include <cstdlib>
#include <fstream>

namespace {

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

ScopedHome::ScopedHome(Folders folders)
    : oldHome_(Variable("HOME")), oldConfigHome_(Variable("XDG_CONFIG_HOME")) {
    const std::filesystem::path config = Home() / ".config";
    std::filesystem::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "# written by the test\n"
                                                "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n"
                                                "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n";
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

std::filesystem::path ScopedHome::Home() const {
    return dir_.Path();
}

std::filesystem::path ScopedHome::Documents() const {
    return Home() / "Documentos";
}

std::filesystem::path ScopedHome::Desktop() const {
    return Home() / "Escritorio";
}
