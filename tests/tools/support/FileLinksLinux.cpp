#include "support/FileLinks.h"

#include <system_error>

namespace ziptest {

bool MakeFileLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    return !error;
}

bool MakeFolderLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_directory_symlink(target, link, error);
    return !error;
}

bool MakeJunction(const std::filesystem::path&, const std::filesystem::path&) {
    return false;
}

} // namespace ziptest
