#include "tests/common/FileTree.h"

namespace fs = std::filesystem;

std::set<std::string> TreeBelow(const fs::path& root) {
    std::set<std::string> tree;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        // UTF-8 on both platforms: Windows' narrow form is the ANSI code page.
        const std::u8string name = fs::relative(entry.path(), root).generic_u8string();
        std::string relative(name.begin(), name.end());
        if (entry.is_directory()) {
            relative += '/';
        }
        tree.insert(relative);
    }
    return tree;
}
