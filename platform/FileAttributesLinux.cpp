/*
 * Maps between Windows-style attributes and Linux permission bits, following links because it uses
 * stat and chmod. SetFileAttributes reads the current mode, lets SystemAttributesFor work out the
 * new one, and applies it by name.
 */
#include "platform/FileAttributes.h"

#include "platform/CodePages.h"

#include <sys/stat.h>

namespace platform {

namespace {
constexpr mode_t WriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
}

std::optional<std::uint32_t> GetFileAttributes(std::u16string_view path) {
    struct stat info {};
    if (::stat(codepages::WideToUtf8(path).c_str(), &info) != 0) {
        return std::nullopt;
    }
    std::uint32_t attributes = 0;
    if (S_ISDIR(info.st_mode)) {
        attributes |= faDirectory;
    }
    // Judged by the bits alone, so the answer is the same for root, who may write regardless.
    if ((info.st_mode & WriteBits) == 0) {
        attributes |= faReadOnly;
    }
    return attributes;
}

std::uint32_t SystemAttributesFor(std::uint32_t current, std::uint32_t attributes,
                                  std::optional<std::uint32_t> unixMode) {
    mode_t mode = unixMode ? static_cast<mode_t>(*unixMode & 0777) : (current & 0777);
    if (attributes & faReadOnly) {
        mode &= ~WriteBits;
    } else if (!unixMode) {
        // Only without a unixMode: 0444 becomes 0644, while a given unixMode of 0444 stays as it
        // is.
        mode |= S_IWUSR;
    }
    return mode;
}

bool SetFileAttributes(std::u16string_view path, std::uint32_t attributes,
                       std::optional<std::uint32_t> unixMode) {
    const std::string utf8 = codepages::WideToUtf8(path);
    struct stat info {};
    if (::stat(utf8.c_str(), &info) != 0) {
        return false;
    }
    const auto mode = static_cast<mode_t>(SystemAttributesFor(info.st_mode, attributes, unixMode));
    return ::chmod(utf8.c_str(), mode) == 0;
}

} // namespace platform
