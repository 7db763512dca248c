#include "platform/Folders.h"

#include <QDir>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

bool LocationOf(int folder, QStandardPaths::StandardLocation& location) {
    switch (folder) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        location = QStandardPaths::DesktopLocation;
        return true;
    case CSIDL_PERSONAL:
        location = QStandardPaths::DocumentsLocation;
        return true;
    default:
        return false;
    }
}

// The machine's folders, the same for every user.
std::u16string MachineFolder(int folder) {
    switch (folder) {
    case CSIDL_COMMON_DESKTOPDIRECTORY:
        return u"/usr/local/share/applications";
    case CSIDL_COMMON_DOCUMENTS:
        return u"/opt";
    default:
        return {};
    }
}

} // namespace

std::u16string GetSpecialFolder(int folder, bool create) {
    if (std::u16string machine = MachineFolder(folder); !machine.empty()) {
        if (create) {
            QDir().mkpath(QString::fromStdU16String(machine));
        }
        return machine;
    }
    QStandardPaths::StandardLocation location;
    // Without a home folder Qt would invent one under "/"; the user's folders
    // are then unknown.
    if (!LocationOf(folder, location) || qEnvironmentVariableIsEmpty("HOME")) {
        return {};
    }
    const QString path = QDir::cleanPath(QStandardPaths::writableLocation(location));
    if (path.isEmpty() || QDir::isRelativePath(path)) {
        return {};
    }
    if (create) {
        QDir().mkpath(path);
    }
    return path.toStdU16String();
}

std::u16string GetDocumentsFolder() {
    return GetSpecialFolder(CSIDL_PERSONAL, false);
}

std::u16string GetHomeFolder() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no figure. The entry's strings lie in this buffer, so it must
    // outlive their use.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/') {
        return {};
    }
    const QString home = QDir::cleanPath(QString::fromLocal8Bit(found->pw_dir));
    return home.toStdU16String();
}
