#pragma once

// Names and folders of the file system as the archive component needs them.
// Every path a platform/ call takes or gives is UTF-16 (std::u16string_view
// in, std::u16string out) and may hold any character; on Linux it reaches the
// system as UTF-8, on Windows through the "W" calls (with "\\?\" beyond
// MAX_PATH). No UTF-8 or Windows-1252 string converts to it. There is no path
// class over it: paths are made by joining UTF-16 names (archive items, the
// installation's fixed names) to UTF-16 folders, so a class would add a
// conversion at every join and catch no mistake of encoding.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The separator of real file paths: "/" on Linux, "\" on Windows.
char16_t PathSeparator();

// Whether the file system stores names by Windows' rules (trailing dots and
// spaces dropped, device names, streams after a colon): on Windows only.
bool HasWindowsNameRules();

// The path made absolute against the current folder (as given when that fails).
std::u16string FullPathName(std::u16string_view path);

// The process's current folder, without a trailing separator.
std::u16string CurrentFolder();

// True when a file (not a folder) exists at the path.
bool IsExistingFile(std::u16string_view path);

// True when a folder exists at the path.
bool IsExistingFolder(std::u16string_view path);

// The size of the file (not a folder) at the path; nothing when there is none
// or it cannot be read.
std::optional<std::int64_t> FileSize(std::u16string_view path);

// True when the file may be opened for reading and writing.
bool CanOpenReadWrite(std::u16string_view path);

// Deletes a file; false when it could not be deleted.
bool RemoveFile(std::u16string_view path);

// Makes the folder, one level (the folder above must exist); false when it
// cannot be made or something already has its name.
bool CreateFolder(std::u16string_view path);

// Makes the folder and every missing folder above it; false when one cannot
// be made.
bool CreateFolders(std::u16string_view path);

// True when the path lies on a removable drive: drive letters A and B, or a
// drive the system reports as removable. Linux paths have no drives: false.
bool IsOnRemovableDrive(std::u16string_view path);

} // namespace platform
