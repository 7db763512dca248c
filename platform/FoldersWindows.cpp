// The shell's special folders through SHGetSpecialFolderPathA.
#include "platform/Folders.h"

#include <shlobj.h>
#include <windows.h>

std::string GetSpecialFolder(int folder, bool create) {
    char path[MAX_PATH + 1] = {};
    if (!::SHGetSpecialFolderPathA(nullptr, path, folder, create ? TRUE : FALSE)) {
        return {};
    }
    return path;
}

std::string GetDocumentsFolder() {
    return GetSpecialFolder(CSIDL_PERSONAL, false);
}

std::string GetHomeFolder() {
    return "C:"; // Windows has no home folder of that kind: the root of drive C stands in
}
