#pragma once

// A temporary folder for one test, removed with everything in it when the
// object goes away.

#include <filesystem>
#include <string>

namespace ziptest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return root_; }
    // The path of name inside the folder.
    std::filesystem::path operator/(const std::string& name) const { return root_ / name; }

private:
    std::filesystem::path root_;
};

} // namespace ziptest
