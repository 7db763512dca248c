#pragma once

// Item paths: the stored name with backslashes, and where its output goes
// below the destination folder.

#include <string>
#include <string_view>

// The stored name with every "/" turned into a backslash, as items are matched
// and reported.
std::u16string WithBackslashes(std::u16string_view name);

// Keeps an item path (backslash-separated) inside the destination: any "/"
// counts as a separator too, and a leading drive prefix ("C:"), all leading
// separators and every "." or ".." segment are removed. "..\evil.txt",
// "C:\evil.txt" and "\\server\share\evil.txt" become "evil.txt", "evil.txt"
// and "server\share\evil.txt".
std::u16string ConfineToDestination(std::u16string_view name);

// Windows' rules for the names it stores, for any platform to apply (and to
// test): every name of a backslash path loses its trailing dots and spaces
// (a name left empty goes with its separator), and the path loses a
// "::$DATA" suffix, which names the file's own data. "space.dll " and
// "dotspace.dll. " are stored as "space.dll" and "dotspace.dll", and so is
// "x.dll::$DATA" as "x.dll".
std::u16string WindowsStoredPath(std::u16string_view path);

// A name that Windows takes for a device, never a file (CON, PRN, AUX, NUL,
// COM1 to COM9 and LPT1 to LPT9, also with the digits ¹ ² ³, in any case and
// with any extension: "aux.txt", "nul.tar.gz"), or for a stream of a file
// (any colon: "x.txt:hidden").
bool IsWindowsDeviceOrStream(std::u16string_view name);

// The path as this system stores it: by Windows' rules where the file system
// has them (platform::HasWindowsNameRules), unchanged elsewhere. Masks are
// matched against it, and the output is written under it.
std::u16string StoredPath(std::u16string path);

// Whether a name of the backslash path is one that this system cannot store
// as a plain file or folder: a device or a stream where Windows' rules hold;
// never elsewhere.
bool HasUnsafeName(std::u16string_view path);

// The folder part of a backslash path up to and including its last backslash
// (or colon); empty when it has none.
std::u16string_view FolderPart(std::u16string_view path);

// The file-name part: what follows the last backslash or colon.
std::u16string_view NamePart(std::u16string_view path);

// Where the output step puts a backslash path: its folders, up to and
// including the last backslash (empty when there is none), and the file name
// after it. A colon is part of a name here.
struct TOutputPath {
    std::u16string_view Folders;
    std::u16string_view Name;
};
TOutputPath SplitOutputPath(std::u16string_view path);

// A backslash path below a destination folder as a file system path.
std::u16string ToFileSystemPath(std::u16string_view folder, std::u16string_view relative);
