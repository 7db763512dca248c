#pragma once

// The user's shell folders. On Linux these are the XDG user folders
// (user-dirs.dirs, read through QStandardPaths). Every path here is
// Windows-1252 text, as the window's code works on it; a character outside
// the code page becomes '?'.

#include <string>

// Shell folder numbers the program asks for.
inline constexpr int CSIDL_DESKTOP = 0x0000;
inline constexpr int CSIDL_PERSONAL = 0x0005; // Documents
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;

// The folder with the given number, without a trailing separator, whether or
// not it exists; with create set, a missing folder is made first. Empty when
// the folder cannot be determined (an unknown number, no home folder).
std::string GetSpecialFolder(int folder, bool create);

// The user's Documents folder as GetSpecialFolder gives it, never created.
std::string GetDocumentsFolder();

// The user's home folder from the password database, without a trailing
// separator (the root folder stays "/"); empty when there is no entry.
std::string GetHomeFolder();
