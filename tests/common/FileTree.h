#pragma once

// What a run left on disk, as a set of names that tests compare.

#include <filesystem>
#include <set>
#include <string>

// Every file and folder below root, as UTF-8 paths relative to it ("/"
// separated, folders ending with "/").
std::set<std::string> TreeBelow(const std::filesystem::path& root);
