// Output folders as O_PATH descriptors: every name is looked up, made,
// opened and removed inside its folder's descriptor, with O_NOFOLLOW and
// AT_SYMLINK_NOFOLLOW, so a symbolic link is never followed.
#include "platform/OutputFolder.h"

#include "platform/CodePages.h"
#include "platform/FileAttributes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

// What files made in one folder keep of the mode they are made with: the
// umask, or the folder's default ACL, takes the same bits away from every
// one (the mode made is the mode asked for, less those bits). Learnt from
// the files made so far, so that most files need no look after creation.
class TModesMade {
public:
    // The mode a file made with asked has now, when the files made so far tell.
    std::optional<mode_t> Predict(mode_t asked) const {
        if (unpredictable_ || (asked & ~(kept_ | dropped_)) != 0) {
            return std::nullopt;
        }
        return asked & kept_;
    }

    void Learn(mode_t asked, mode_t made) {
        // A file system that gives bits not asked for (FAT's fixed masks)
        // follows no such rule: every file there is looked at.
        unpredictable_ = unpredictable_ || (made & ~asked) != 0;
        kept_ |= asked & made;
        dropped_ |= asked & ~made;
    }

private:
    mode_t kept_ = 0;
    mode_t dropped_ = 0;
    bool unpredictable_ = false;
};

} // namespace

struct TOutputFolder::TState {
    explicit TState(TFileHandle folder) : Folder(std::move(folder)) {}

    TFileHandle Folder;
    TModesMade Modes; // used by one thread at a time, as the folder is
};

namespace {

constexpr int FolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
constexpr int NewFileFlags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC;

int Fd(const TFileHandle& handle) {
    return static_cast<int>(handle.NativeHandle());
}

} // namespace

TOutputFolder::TOutputFolder(std::unique_ptr<TState> state) : state_(std::move(state)) {}

TOutputFolder::~TOutputFolder() = default;

std::shared_ptr<const TOutputFolder> TOutputFolder::Open(std::u16string_view path) {
    const std::string utf8 = codepages::WideToUtf8(path);
    TFileHandle folder(::open(utf8.c_str(), FolderFlags));
    if (!folder.Valid()) {
        throw std::system_error(errno, std::generic_category(), "open");
    }
    return std::make_shared<const TOutputFolder>(std::make_unique<TState>(std::move(folder)));
}

TOutputFolder::TReach TOutputFolder::Child(std::u16string_view name, bool make,
                                           std::shared_ptr<const TOutputFolder>& child) const {
    const std::string utf8 = codepages::WideToUtf8(name);
    const int parent = Fd(state_->Folder);
    TFileHandle folder(::openat(parent, utf8.c_str(), FolderFlags | O_NOFOLLOW));
    if (!folder.Valid() && errno == ENOENT && make) {
        // Made by another meanwhile is as good as made here.
        if (::mkdirat(parent, utf8.c_str(), 0777) != 0 && errno != EEXIST) {
            return TReach::Failed;
        }
        folder = TFileHandle(::openat(parent, utf8.c_str(), FolderFlags | O_NOFOLLOW));
    }
    if (!folder.Valid()) {
        return Look(name).Kind == TEntryKind::Link ? TReach::Link : TReach::Failed;
    }
    child = std::make_shared<const TOutputFolder>(std::make_unique<TState>(std::move(folder)));
    return TReach::Reached;
}

TEntry TOutputFolder::Look(std::u16string_view name) const {
    struct stat info {};
    if (::fstatat(Fd(state_->Folder), codepages::WideToUtf8(name).c_str(), &info,
                  AT_SYMLINK_NOFOLLOW) != 0) {
        return {};
    }
    if (S_ISLNK(info.st_mode)) {
        return {TEntryKind::Link, 0};
    }
    if (S_ISDIR(info.st_mode)) {
        return {TEntryKind::Folder, faDirectory};
    }
    const bool writable = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return {TEntryKind::File, writable ? 0u : faReadOnly};
}

TFileHandle TOutputFolder::CreateNew(std::u16string_view name,
                                     const std::optional<TNewFileAttributes>& attributes) const {
    // The mode goes with the creation; a call after it only where this
    // folder's files come out otherwise than asked.
    const auto asked = static_cast<mode_t>(
        attributes ? SystemAttributesFor(0666, attributes->Attributes, attributes->UnixMode)
                   : 0666);
    TFileHandle file(::openat(Fd(state_->Folder), codepages::WideToUtf8(name).c_str(),
                              NewFileFlags | O_EXCL, asked));
    if (!file.Valid() || !attributes) {
        return file;
    }
    std::optional<mode_t> made = state_->Modes.Predict(asked);
    if (!made) {
        struct stat info {};
        if (::fstat(Fd(file), &info) != 0) {
            return file; // a refusal is ignored, as SetAttributes' is
        }
        made = info.st_mode & 07777;
        state_->Modes.Learn(asked, *made);
    }
    const auto wanted = static_cast<mode_t>(
        SystemAttributesFor(*made, attributes->Attributes, attributes->UnixMode));
    if (wanted != *made) {
        (void)::fchmod(Fd(file), wanted);
    }
    return file;
}

TFileHandle TOutputFolder::Create(std::u16string_view name,
                                  const std::optional<TNewFileAttributes>& attributes) const {
    TFileHandle file = CreateNew(name, attributes);
    if (file.Valid()) {
        return file;
    }
    if (errno != EEXIST) {
        throw std::system_error(errno, std::generic_category(), "open");
    }
    // O_NOFOLLOW fails on a link before O_TRUNC could cut what it points at.
    file = TFileHandle(::openat(Fd(state_->Folder), codepages::WideToUtf8(name).c_str(),
                                NewFileFlags | O_TRUNC, 0666));
    if (!file.Valid()) {
        throw std::system_error(errno, std::generic_category(), "open");
    }
    if (attributes) {
        (void)file.SetAttributes(attributes->Attributes, attributes->UnixMode);
    }
    return file;
}

bool TOutputFolder::RemoveFile(std::u16string_view name, bool clearAttributes) const {
    const std::string utf8 = codepages::WideToUtf8(name);
    const int folder = Fd(state_->Folder);
    struct stat info {};
    if (::fstatat(folder, utf8.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode) ||
        S_ISLNK(info.st_mode)) {
        return false;
    }
    if (clearAttributes) {
        // Never through a link: that name is no link, and the call refuses one.
        const auto mode = static_cast<mode_t>(SystemAttributesFor(info.st_mode, 0, std::nullopt));
        (void)::fchmodat(folder, utf8.c_str(), mode, AT_SYMLINK_NOFOLLOW);
    }
    return ::unlinkat(folder, utf8.c_str(), 0) == 0;
}

} // namespace platform
