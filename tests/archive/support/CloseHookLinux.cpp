// Handles by their /proc/self/fd links.
#include "support/CloseHook.h"

#include <filesystem>
#include <sys/stat.h>

namespace archivetest {

std::string FileNameOfHandle(std::intptr_t native) {
    struct stat info {};
    if (::fstat(static_cast<int>(native), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    std::error_code error;
    const auto path =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(native), error);
    return error ? std::string() : path.filename().string();
}

std::vector<std::string> OpenFilesBelow(const std::string& folder) {
    const std::string below = std::filesystem::canonical(folder).string() + "/";
    std::vector<std::string> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with(below)) {
            open.push_back(target);
        }
    }
    return open;
}

} // namespace archivetest
