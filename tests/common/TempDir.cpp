/*
 * Creates a randomly named folder under the system's temporary folder and deletes it with its
 * contents on destruction.
 */
#include "tests/common/TempDir.h"

#include <random>
#include <stdexcept>
#include <system_error>

namespace ziptest {

TempDir::TempDir() {
    // create_directory fails on an existing folder, so a name is taken only once.
    std::random_device seed;
    std::mt19937_64 names(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            base / ("sendara-test-" + std::to_string(names() % 1'000'000'000'000ULL));
        std::error_code error;
        // False for a taken name as well as for an error; both lead to another name, up to 100
        // times.
        if (std::filesystem::create_directory(candidate, error)) {
            root_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder under " + base.string());
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Gives the owner full rights back first, since remove_all must list and change the folder.
    // Errors are dropped because a destructor must not throw.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
}

} // namespace ziptest
