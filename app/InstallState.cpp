#include "app/InstallState.h"

#include "platform/CodePages.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <system_error>

namespace {

std::string WithSeparator(std::string_view folder) {
    std::string result(folder);
    if (result.empty() || result.back() != FolderSeparator()) {
        result += FolderSeparator();
    }
    return result;
}

} // namespace

char FolderSeparator() {
    return static_cast<char>(platform::PathSeparator());
}

std::string MarkerFilePath(const TInstallState& state) {
    return state.InstallFolder + std::string(TInstallState::ProductFolderName) + FolderSeparator() +
           std::string(TInstallState::MarkerFileName);
}

std::string FormDocumentsFolder(std::string_view documents, std::string_view home) {
    if (!documents.empty()) {
        return WithSeparator(documents);
    }
    return WithSeparator(home);
}

void SetInstallFolders(TInstallState& state, std::string_view documents, std::string_view home) {
    state.DocumentsFolder = FormDocumentsFolder(documents, home);
    state.InstallFolder = state.DocumentsFolder;
    state.InstallFolder += TInstallState::InstallFolderName;
    state.InstallFolder += FolderSeparator();
}

void CreateInstallFolder(const TInstallState& state) {
    const std::filesystem::path folder = codepages::AnsiToUtf8(
        state.DocumentsFolder + std::string(TInstallState::InstallFolderName));
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored)) {
        std::filesystem::create_directory(folder, ignored);
    }
}
