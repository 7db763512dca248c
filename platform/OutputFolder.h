#pragma once

// A folder that extracted files go into, held open while it is used. The
// destination folder is opened as its caller names it (a link there, or in
// the folders above it, is the user's own); every folder below it is reached
// one name at a time and never through a symbolic link, a junction or any
// other reparse point, and its files are created, replaced and removed by
// name inside it without following one either. So nothing that a link
// already in the destination points at, outside it or not, is ever created,
// truncated, given attributes or removed.
//
// Linux: a descriptor of the folder, openat/mkdirat/unlinkat with
// O_NOFOLLOW. Windows: a handle of the folder that others may not rename or
// delete while it is held, opened with FILE_FLAG_OPEN_REPARSE_POINT; a folder
// or file is taken only when it is no reparse point and, unless it was made
// just now, the system's own name for what was opened is the folder's name
// and the name asked for (Wine shows a Unix symbolic link as the file or
// folder it points at, but names it by its target).

#include "platform/FileHandle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What stands at a name in a folder, seen without following it.
enum class TEntryKind {
    Missing,
    File,   // a file, or anything else that is neither a folder nor a link
    Folder, // a folder that is no link
    Link,   // a symbolic link, a junction or another reparse point
};

struct TEntry {
    TEntryKind Kind = TEntryKind::Missing;
    std::uint32_t Attributes = 0; // as FileAttributes.h gives them, for a file
};

// What a file is given as it is made, as TFileHandle::SetAttributes would
// give it after: the attributes of FileAttributes.h and, for a Unix-made
// item, its permission bits. Without them a file gets the system's defaults.
struct TNewFileAttributes {
    std::uint32_t Attributes = 0;
    std::optional<std::uint32_t> UnixMode;
};

class TOutputFolder {
    struct TState; // the platform's handle of the folder, and what it needs besides

public:
    // How asking for a folder inside this one came out.
    enum class TReach { Reached, Link, Failed };

    // Made by Open and Child only.
    explicit TOutputFolder(std::unique_ptr<TState> state);

    // The folder at path, following links as the system does. Throws
    // std::system_error when it cannot be opened as a folder.
    static std::shared_ptr<const TOutputFolder> Open(std::u16string_view path);

    ~TOutputFolder();
    TOutputFolder(const TOutputFolder&) = delete;
    TOutputFolder& operator=(const TOutputFolder&) = delete;

    // The folder name inside this one, made first when make is set and
    // nothing is there. Link when a link stands at the name; Failed when it
    // cannot be made or opened, or a file stands there.
    TReach Child(std::u16string_view name, bool make,
                 std::shared_ptr<const TOutputFolder>& child) const;

    TEntry Look(std::u16string_view name) const;

    // A new file at name for reading and writing, with the attributes
    // given (on Windows others may read it, but neither write nor remove
    // it, while it is held); an invalid handle when anything is there
    // already (a dangling link included) or it cannot be made. The
    // attributes cost no call of their own where the system takes them at
    // creation (Linux: the mode, less what this folder's umask or default
    // ACL takes away, learnt from the first file made here; Windows: the
    // attributes).
    TFileHandle CreateNew(std::u16string_view name,
                          const std::optional<TNewFileAttributes>& attributes = {}) const;

    // The file at name made new, or a plain file there cut to nothing (as
    // when its removal failed) and given the attributes; never through a
    // link. Throws std::system_error.
    TFileHandle Create(std::u16string_view name,
                       const std::optional<TNewFileAttributes>& attributes = {}) const;

    // Removes the file at name (a plain file only: never a link, nor what
    // one points at); with clearAttributes its attributes are cleared first
    // (Windows will not delete a read-only file). False when it was not
    // removed.
    bool RemoveFile(std::u16string_view name, bool clearAttributes) const;

private:
    std::unique_ptr<TState> state_;
};

} // namespace platform
