#pragma once

// Names and folders of the file system as the archive component needs them.
// Paths are UTF-16; on Linux they reach the system as UTF-8.

#include <string>
#include <string_view>

namespace platform {

// The separator of real file paths: "/" on Linux, "\" on Windows.
char16_t PathSeparator();

// The path made absolute against the current folder (as given when that fails).
std::u16string FullPathName(std::u16string_view path);

// The process's current folder, without a trailing separator.
std::u16string CurrentFolder();

// True when a file (not a folder) exists at the path.
bool IsExistingFile(std::u16string_view path);

// True when the file may be opened for reading and writing.
bool CanOpenReadWrite(std::u16string_view path);

// Deletes a file; false when it could not be deleted.
bool RemoveFile(std::u16string_view path);

// Makes the folder and every missing folder above it; false when one cannot
// be made.
bool CreateFolders(std::u16string_view path);

// True when the path lies on a removable drive: drive letters A and B, or a
// drive the system reports as removable. Linux paths have no drives: false.
bool IsOnRemovableDrive(std::u16string_view path);

} // namespace platform
