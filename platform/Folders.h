#pragma once

// The user's shell folders: on Windows the shell's known folders
// (SHGetKnownFolderPath, redirected and OneDrive folders included), on Linux
// the XDG user folders (user-dirs.dirs, read through QStandardPaths). Every
// path here is UTF-16 and holds any character the folder's name has.

#include <string>

// Shell folder numbers the program asks for.
inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005; // Documents
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
// The folders of every user of the machine, for an installation for all:
// on Windows the known folders PublicDesktop and PublicDocuments; on Linux
// /usr/local/share/applications, where the menu entries of the machine's
// own software go (freedesktop's XDG_DATA_DIRS), and /opt, the folder of
// add-on software that every user reads (the FHS).
inline constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 0x0019;
inline constexpr int CSIDL_COMMON_DOCUMENTS = 0x002e;

// The folder with the given number, without a trailing separator, whether or
// not it exists; with create set, a missing folder is made first. Empty when
// the folder cannot be determined (an unknown number, no home folder).
std::u16string GetSpecialFolder(int folder, bool create);

// The user's Documents folder as GetSpecialFolder gives it, never created.
std::u16string GetDocumentsFolder();

// Where the program goes when the shell gives no Documents folder, without a
// trailing separator: on Linux the user's home folder from the password
// database (the root folder stays "/"; empty when there is no entry), on
// Windows the root of drive C, "C:".
std::u16string GetHomeFolder();
