#pragma once

// What the window's operations share about the installation: where it goes
// and the fixed names of this school year's edition (23_24). Texts are
// Windows-1252 (TAnsiString); paths are UTF-16 (std::u16string) and hold any
// character. Folders use the platform's separator ("\" on Windows, "/" on
// Linux) and end with it.

#include "service/CustomerRecord.h"

#include <string>
#include <string_view>

struct TInstallState {
    std::u16string DocumentsFolder; // the Documents folder + separator, or the fallback
    std::u16string InstallFolder;   // DocumentsFolder + "ProgramaSendara23_24" + separator

    static constexpr std::u16string_view InstallFolderName = u"ProgramaSendara23_24";
    static constexpr std::u16string_view PackageFileName = u"sendara.zip";
    static constexpr std::u16string_view ProductFolderName = u"sendara23_24";
    static constexpr std::u16string_view MarkerFileName = u"actualiza";
    static constexpr std::u16string_view ExecutableFileName = u"SendaraWindows23_24.exe";
    static constexpr std::u16string_view ShortcutFileName = u"SendaraWindows23_24.lnk";
    static constexpr int SchoolYearEnd = 24;

    TCustomerRecord Customer; // filled by the sign-in
};

// The separator of the state's folders: "\" on Windows, "/" on Linux.
char16_t FolderSeparator();

// The path of the named file in a folder (the separator put between them
// when the folder lacks it).
std::u16string FileInFolder(std::u16string_view folder, std::u16string_view name);

// The path of a file in the installation folder.
std::u16string InstallFolderFile(const TInstallState& state, std::u16string_view name);

// The marker file's path: in the product folder inside InstallFolder.
std::u16string MarkerFilePath(const TInstallState& state);

// The base folder of the installation: the Documents folder the shell gave
// plus the separator; when it gave none, the home folder plus the separator,
// or the separator alone without one.
std::u16string FormDocumentsFolder(std::u16string_view documents, std::u16string_view home);

// Sets DocumentsFolder and InstallFolder from the shell's Documents folder
// and the home folder.
void SetInstallFolders(TInstallState& state, std::u16string_view documents,
                       std::u16string_view home);

// Creates the installation folder (one level) unless a directory of that name
// exists. The outcome is deliberately not examined: a failure shows up when
// the download cannot create the package file.
void CreateInstallFolder(const TInstallState& state);
