/*
 * Builds the installation's paths and creates its folder. SetInstallFolders must run first,
 * because the other functions taking the state append names directly to the folders it stored.
 * Those folders end with a separator, which WithSeparator ensures at the start of the chain.
 */
#include "app/InstallState.h"

#include "platform/FileSystem.h"

namespace {

std::u16string WithSeparator(std::u16string_view folder) {
    std::u16string result(folder);
    // An empty folder also gets a separator, so the result is never empty: "/home/a" becomes
    // "/home/a/", and "" becomes "/" on Linux.
    if (result.empty() || result.back() != FolderSeparator()) {
        result += FolderSeparator();
    }
    return result;
}

} // namespace

char16_t FolderSeparator() {
    return platform::PathSeparator();
}

std::u16string FileInFolder(std::u16string_view folder, std::u16string_view name) {
    return WithSeparator(folder) + std::u16string(name);
}

std::u16string InstallFolderFile(const TInstallState& state, std::u16string_view name) {
    // Adds no separator, relying on the one that ends InstallFolder.
    return state.InstallFolder + std::u16string(name);
}

std::u16string MarkerFilePath(const TInstallState& state) {
    return state.InstallFolder + std::u16string(TInstallState::ProductFolderName) +
           FolderSeparator() + std::u16string(TInstallState::MarkerFileName);
}

std::u16string FormDocumentsFolder(std::u16string_view documents, std::u16string_view home) {
    if (!documents.empty()) {
        return WithSeparator(documents);
    }
    return WithSeparator(home);
}

void SetInstallFolders(TInstallState& state, std::u16string_view documents,
                       std::u16string_view home) {
    // DocumentsFolder comes first because InstallFolder extends it: on Linux, no documents folder
    // and home "/home/a" give "/home/a/" and "/home/a/ProgramaSendara23_24/".
    state.DocumentsFolder = FormDocumentsFolder(documents, home);
    state.InstallFolder = state.DocumentsFolder;
    state.InstallFolder += TInstallState::InstallFolderName;
    state.InstallFolder += FolderSeparator();
}

void CreateInstallFolder(const TInstallState& state) {
    // Composed anew rather than taken from InstallFolder, to have the path without its closing
    // separator.
    const std::u16string folder =
        state.DocumentsFolder + std::u16string(TInstallState::InstallFolderName);
    if (!platform::IsExistingFolder(folder)) {
        platform::CreateFolder(folder);
    }
}
