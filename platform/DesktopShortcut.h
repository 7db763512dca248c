#pragma once

#include "platform/AnsiString.h"

#include <string>
#include <string_view>

// The desktop shortcut to the installed program: on Windows the shell link
// (".lnk") made by the shell's own object, for which COM must be initialised
// on the calling thread; on Linux a freedesktop Desktop Entry.
// Paths are UTF-16, the arguments Windows-1252 text. Failures to write the shortcut are not
// reported: the caller goes on whether or not it exists afterwards. On Windows a shell without the
// shell-link object raises an error with the system's text.
void CreateShortcut(std::u16string_view target, TAnsiStringView arguments,
                    std::u16string_view workingFolder, std::u16string_view linkFolder,
                    std::u16string_view linkName);

// The Desktop Entry (Linux only).
namespace shortcut {

// The Desktop Entry's file name for a shell link's name: ".lnk" becomes
// ".desktop" ("SendaraWindows23_24.lnk" -> "SendaraWindows23_24.desktop").
std::string EntryFileName(std::string_view linkName);

// The whole Desktop Entry for a program started without arguments. Its
// paths and name are UTF-8, as the file is.
std::string DesktopEntryText(std::string_view target, std::string_view workingFolder,
                             std::string_view linkName);

} // namespace shortcut
