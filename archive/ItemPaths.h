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
std::string ToFileSystemPath(std::u16string_view folder, std::u16string_view relative);
