#pragma once

// Links that a test plants in a destination folder, made as the system lets
// a program make them: on Linux symbolic links; on Windows symbolic links
// (unprivileged where the system allows it) or junctions; under Wine, which
// makes neither, Unix symbolic links made by ln, which Wine shows as the
// file or folder they point at (or as nothing, when they dangle: so the
// target must exist when the link is made). Each returns false when the
// system makes no such link here.

#include <filesystem>

namespace ziptest {

bool MakeFileLink(const std::filesystem::path& target, const std::filesystem::path& link);
bool MakeFolderLink(const std::filesystem::path& target, const std::filesystem::path& link);
// A junction (a Windows mount point); false on Linux, and under Wine 8, which
// has no FSCTL_SET_REPARSE_POINT.
bool MakeJunction(const std::filesystem::path& target, const std::filesystem::path& link);

} // namespace ziptest
