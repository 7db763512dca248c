#include "tests/common/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace ziptest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sendara-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    Root = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::permissions(Root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(Root, ignored);
}

} // namespace ziptest
