#include "platform/FileSystem.h"

#include "platform/CodePages.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

char16_t PathSeparator() {
    return u'/';
}

bool HasWindowsNameRules() {
    return false;
}

std::u16string FullPathName(std::u16string_view path) {
    const std::string utf8 = codepages::WideToUtf8(path);
    std::error_code error;
    // Only puts the current folder in front; links and ".." stay. In /tmp, "a/../b" becomes
    // "/tmp/a/../b".
    const auto full = std::filesystem::absolute(std::filesystem::path(utf8), error);
    return error ? std::u16string(path) : codepages::Utf8ToWide(full.string());
}

std::u16string CurrentFolder() {
    std::error_code error;
    // On failure the path is empty, and so is the result.
    return codepages::Utf8ToWide(std::filesystem::current_path(error).string());
}

bool IsExistingFile(std::u16string_view path) {
    struct stat info {};
    return ::stat(codepages::WideToUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsExistingFolder(std::u16string_view path) {
    struct stat info {};
    return ::stat(codepages::WideToUtf8(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::int64_t> FileSize(std::u16string_view path) {
    struct stat info {};
    if (::stat(codepages::WideToUtf8(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(info.st_size);
}

bool CanOpenReadWrite(std::u16string_view path) {
    // access checks the real user's rights without opening anything, and it accepts a folder as
    // well.
    return ::access(codepages::WideToUtf8(path).c_str(), R_OK | W_OK) == 0;
}

bool RemoveFile(std::u16string_view path) {
    // unlink removes a symbolic link itself, not its target.
    return ::unlink(codepages::WideToUtf8(path).c_str()) == 0;
}

bool CreateFolder(std::u16string_view path) {
    return ::mkdir(codepages::WideToUtf8(path).c_str(), 0777) == 0;
}

bool CreateFolders(std::u16string_view path) {
    std::error_code error;
    // The returned bool is ignored because it is also false when the folder already existed, which
    // counts as success here; only error tells of a failure.
    std::filesystem::create_directories(std::filesystem::path(codepages::WideToUtf8(path)), error);
    return !error;
}

bool IsOnRemovableDrive(std::u16string_view) {
    return false;
}

} // namespace platform
